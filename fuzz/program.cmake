# The whole program under libFuzzer: random keys on the memory screen (the toolkit's testing
# library, which the shipped program does not link).
quentaro_fuzzer(fuzz_program
  SOURCES program_fuzzer.cpp
  LIBS quentaro_screens quentaro_batch quentaro_frame quentaro_toolkit_testing)
target_include_directories(fuzz_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(fuzz_program PRIVATE
  QUENTARO_BIN_DIR="${QUENTARO_BIN_DIR}" QUENTARO_DATA_DIR="${QUENTARO_DATA_DIR}")
add_dependencies(fuzz_program quentaro_data quentaro_sample)

quentaro_seed_maker(fuzz_program
  SOURCES make_seeds_fuzz_program.cpp
  LIBS quentaro_toolkit_testing)
target_include_directories(make_seeds_fuzz_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
