# The message-file loader under libFuzzer.

quentaro_fuzzer(fuzz_message_file
  SOURCES message_file_fuzzer.cpp
  LIBS quentaro_messages quentaro_msgc_source)

quentaro_seed_maker(fuzz_message_file
  SOURCES message_file_seeds.cpp
  LIBS quentaro_messages)
target_compile_definitions(make_seeds_fuzz_message_file PRIVATE
  QUENTARO_DATA_DIR="${QUENTARO_DATA_DIR}" QUENTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(make_seeds_fuzz_message_file quentaro_data)

# The dictionary goes beside the fuzzer, where scripts/run-fuzzers looks for it.
configure_file(fuzz_message_file.dict ${CMAKE_BINARY_DIR}/fuzz/fuzz_message_file.dict COPYONLY)
