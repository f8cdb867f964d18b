# Forms and fields, the line editor and the pop-up multi-line editor.
target_sources(quentaro_toolkit PRIVATE
  allowed_characters.cpp
  line_editor.cpp
  multi_line_editor.cpp
  text_steps.cpp
)
