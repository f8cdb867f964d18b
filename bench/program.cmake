# bench_program: the program itself (--check, the full screen's start and save on a
# pseudo-terminal, --report) on 50,000 and 500,000 definitions, against cat and cp.
quentaro_bench(bench_program
  SOURCES program.cpp
  LIBS quentaro_store quentaro_sample_builder quentaro_messages quentaro_message_names util)
target_compile_definitions(bench_program PRIVATE QUENTARO_PROGRAM="$<TARGET_FILE:quentaro>")
add_dependencies(bench_program quentaro quentaro_data)
