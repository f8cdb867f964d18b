# Tests of forms and fields and the pop-up editor.
quentaro_test(toolkit_forms_tests
  SOURCES
    allowed_characters_test.cpp
    form_built_files_test.cpp
    form_fields_test.cpp
    forms_test.cpp
    line_editor_test.cpp
    multi_line_editor_test.cpp
    popup_editor_test.cpp
  LIBS quentaro_toolkit_forms quentaro_screen_test_support)
# The built message and help files.
add_dependencies(toolkit_forms_tests quentaro_data)
