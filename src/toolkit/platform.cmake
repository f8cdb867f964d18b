target_sources(quentaro_toolkit PRIVATE
  keyboard.cpp
  backends/memory_display.cpp
  backends/open_display.cpp
  run_settings.cpp
)
# Only the terminal backend includes ncurses; nothing above the toolkit sees it.
target_include_directories(quentaro_toolkit PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(quentaro_toolkit PRIVATE ${CURSES_LIBRARIES})
