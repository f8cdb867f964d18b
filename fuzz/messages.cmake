# The message-file loader under libFuzzer.
#
# The library is compiled again here: the fuzzer needs its code to carry the coverage
# instrumentation and the sanitizers, which the project-wide build of quentaro_messages lacks.
get_target_property(_messages_sources quentaro_messages SOURCES)
get_target_property(_messages_dir quentaro_messages SOURCE_DIR)
list(TRANSFORM _messages_sources PREPEND "${_messages_dir}/")
add_library(quentaro_messages_fuzzed STATIC ${_messages_sources})
quentaro_target(quentaro_messages_fuzzed)
target_include_directories(quentaro_messages_fuzzed PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(quentaro_messages_fuzzed PRIVATE -fsanitize=fuzzer-no-link)

quentaro_fuzzer(fuzz_message_file
  SOURCES message_file_fuzzer.cpp
  LIBS quentaro_messages_fuzzed)

quentaro_seed_maker(fuzz_message_file
  SOURCES message_file_seeds.cpp
  LIBS quentaro_messages)
# Compiled with the sanitizers like everything in this folder, so linked with them too.
target_link_options(make_seeds_fuzz_message_file PRIVATE -fsanitize=address,undefined)
target_compile_definitions(make_seeds_fuzz_message_file PRIVATE
  QUENTARO_DATA_DIR="${QUENTARO_DATA_DIR}")
add_dependencies(make_seeds_fuzz_message_file quentaro_data)
