quentaro_test(toolkit_keyboard_tests
  SOURCES keyboard_test.cpp
  LIBS quentaro_toolkit)
