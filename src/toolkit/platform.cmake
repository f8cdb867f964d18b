# The platform layer: the display interface's backends (the terminal on ncursesw, the in-memory
# screen of the tests), code page 437, key names and decoding, the run-time file.
target_sources(quentaro_toolkit PRIVATE
  cp437.cpp
  key_names.cpp
  keyboard.cpp
  run_settings.cpp
  backends/key_decoder.cpp
  backends/memory_display.cpp
  backends/open_display.cpp
  backends/terminal_cells.cpp
  backends/terminal_display.cpp
  backends/terminal_keys.cpp
  backends/terminal_restore.cpp
)
# Only the terminal backend includes ncurses; nothing above the toolkit sees it.
target_include_directories(quentaro_toolkit PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(quentaro_toolkit PRIVATE ${CURSES_LIBRARIES})
