# Tests of the toolkit core: start-up, portals, colour schemes, item lists, menus, lists.
quentaro_test(toolkit_core_tests
  SOURCES
    built_files_test.cpp
    colour_schemes_test.cpp
    help_sources_test.cpp
    item_lists_test.cpp
    menus_test.cpp
    numbered_texts_test.cpp
    placement_test.cpp
    portals_test.cpp
    scopes_test.cpp
    string_steps_test.cpp
    toolkit_test.cpp
  LIBS quentaro_toolkit_core quentaro_screen_test_support)
# The help sources are read from the source tree (ctest also sets QUENTARO_SOURCE_DIR).
target_compile_definitions(toolkit_core_tests PRIVATE QUENTARO_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
# The built message, help and error files.
add_dependencies(toolkit_core_tests quentaro_data)
