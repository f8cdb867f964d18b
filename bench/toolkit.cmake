# bench_terminal_bytes: bytes the terminal backend writes for one list step and one typed
# character, through a pseudo-terminal.
quentaro_bench(bench_terminal_bytes
  SOURCES toolkit/terminal_bytes.cpp
  LIBS quentaro_toolkit util)
