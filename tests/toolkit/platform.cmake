# Tests of the platform layer: code page 437, key names, the key table and the run-time file,
# the key decoder, the in-memory screen and its script, the terminal on a pseudo-terminal, and the
# terminal under tmux through the key probe.
quentaro_test(toolkit_keyboard_tests
  SOURCES keyboard_test.cpp
  LIBS quentaro_toolkit_platform quentaro_toolkit_testing)

# The small program the tmux tests and the child-process tests drive: the program's display (the
# real terminal, or the scripted screen) and the key table.
add_executable(toolkit_key_probe key_probe.cpp)
quentaro_target(toolkit_key_probe)
target_link_libraries(toolkit_key_probe PRIVATE quentaro_toolkit_platform quentaro_toolkit_testing)

quentaro_test(toolkit_platform_tests
  SOURCES
    cp437_test.cpp
    key_decoder_test.cpp
    key_names_test.cpp
    memory_display_test.cpp
    open_display_test.cpp
    run_settings_test.cpp
    terminal_cells_test.cpp
  LIBS quentaro_toolkit_platform quentaro_toolkit_testing)
target_compile_definitions(toolkit_platform_tests PRIVATE
  QUENTARO_RUN_FILE="${QUENTARO_RUN_FILE}"
  QUENTARO_KEY_PROBE="$<TARGET_FILE:toolkit_key_probe>")
add_dependencies(toolkit_platform_tests quentaro_run_file toolkit_key_probe)

quentaro_test(toolkit_terminal_tests
  SOURCES terminal_pty_test.cpp
  LIBS quentaro_toolkit_platform util)

# Under tmux: the key probe on the real terminal (skipped when tmux is missing).
quentaro_test(toolkit_tmux_tests
  SOURCES terminal_tmux_test.cpp
  LIBS quentaro_tmux_test_support)
target_compile_definitions(toolkit_tmux_tests PRIVATE
  QUENTARO_KEY_PROBE="$<TARGET_FILE:toolkit_key_probe>")
add_dependencies(toolkit_tmux_tests toolkit_key_probe)
