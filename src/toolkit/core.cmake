# The toolkit core: start-up and keys, portals, colour schemes, placement, the busy box, the
# string steps, the toolkit's own boxes, help, item lists, menus and lists.
target_sources(quentaro_toolkit PRIVATE
  busy_box.cpp
  colour_schemes.cpp
  error_box.cpp
  help.cpp
  item_lists.cpp
  list_engine.cpp
  menus.cpp
  numbered_texts.cpp
  placement.cpp
  portals.cpp
  string_steps.cpp
  toolkit.cpp
)
