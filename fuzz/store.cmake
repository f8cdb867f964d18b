# The reader and writer, compiled into the fuzzer itself so that they carry its coverage
# instrumentation and the sanitizers.
quentaro_fuzzer(fuzz_alert_file
  SOURCES
    fuzz_alert_file.cpp
    ${PROJECT_SOURCE_DIR}/src/store/alert_model.cpp
    ${PROJECT_SOURCE_DIR}/src/store/alert_file_reader.cpp
    ${PROJECT_SOURCE_DIR}/src/store/alert_file_writer.cpp
    ${PROJECT_SOURCE_DIR}/src/store/product_set_area.cpp)
target_include_directories(fuzz_alert_file PRIVATE ${PROJECT_SOURCE_DIR}/src)

quentaro_seed_maker(fuzz_alert_file
  SOURCES make_seeds_fuzz_alert_file.cpp
  LIBS quentaro_sample_builder)
target_link_options(make_seeds_fuzz_alert_file PRIVATE -fsanitize=address,undefined)
