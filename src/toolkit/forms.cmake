# Forms and fields, the line editor and the pop-up multi-line editor.
target_sources(quentaro_toolkit PRIVATE
  allowed_characters.cpp
  choice_fields.cpp
  form_fields.cpp
  line_editor.cpp
  multi_line_editor.cpp
  popup_editor.cpp
  run_form.cpp
  text_field.cpp
  yes_no_field.cpp
)
