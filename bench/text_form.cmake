# bench_text_form: export and import of 50,000 definitions as JSON text, in MB/s of the text,
# against cat of the same text; and the two JSON parsers the import could use, side by side.
find_package(nlohmann_json QUIET)
quentaro_bench(bench_text_form
  SOURCES textform/text_form.cpp
  LIBS quentaro_textform quentaro_sample_builder)
add_dependencies(bench_text_form quentaro_data)
find_package(simdjson REQUIRED)
target_link_libraries(bench_text_form PRIVATE simdjson::simdjson)
if(nlohmann_json_FOUND)
  target_link_libraries(bench_text_form PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(bench_text_form PRIVATE QUENTARO_BENCH_NLOHMANN=1)
endif()
