# The message-file loader under libFuzzer.

quentaro_fuzzer(fuzz_message_file
  SOURCES message_file_fuzzer.cpp
  LIBS quentaro_messages)

quentaro_seed_maker(fuzz_message_file
  SOURCES message_file_seeds.cpp
  LIBS quentaro_messages)
target_compile_definitions(make_seeds_fuzz_message_file PRIVATE
  QUENTARO_DATA_DIR="${QUENTARO_DATA_DIR}")
add_dependencies(make_seeds_fuzz_message_file quentaro_data)
