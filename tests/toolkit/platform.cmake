# Tests of the platform layer: code page 437, key names, the key table and the run-time file,
# the key decoder, the in-memory screen and its script, the terminal on a pseudo-terminal, and the
# terminal under tmux through the key probe.
quentaro_test(toolkit_keyboard_tests
  SOURCES keyboard_test.cpp
  LIBS quentaro_toolkit)

# The small program the tmux tests drive: the real terminal backend and the key table.
add_executable(toolkit_key_probe key_probe.cpp)
quentaro_target(toolkit_key_probe)
target_link_libraries(toolkit_key_probe PRIVATE quentaro_toolkit)
