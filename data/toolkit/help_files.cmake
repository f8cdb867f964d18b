# The help file SYS$HELP.HEP (the toolkit's help texts and those of the forms) and the error file
# SYS$ERR.IDX, built from their readable sources by the message compiler like the message files.
set(QUENTARO_HELP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/help.msgsrc)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/help_forms.msgsrc)
  list(APPEND QUENTARO_HELP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/help_forms.msgsrc)
endif()

set(QUENTARO_HELP_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/help_all.msgsrc)
add_custom_command(OUTPUT ${QUENTARO_HELP_SOURCE}
  COMMAND ${CMAKE_COMMAND} -D OUTPUT=${QUENTARO_HELP_SOURCE} "-DINPUTS=${QUENTARO_HELP_SOURCES}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/concatenate.cmake
  DEPENDS ${QUENTARO_HELP_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/concatenate.cmake
  COMMENT "Joining the help sources"
  VERBATIM)

if(COMMAND quentaro_message_file)
  quentaro_message_file(SOURCE ${QUENTARO_HELP_SOURCE} OUTPUT "SYS$HELP.HEP")
  quentaro_message_file(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/errors.msgsrc OUTPUT "SYS$ERR.IDX")
else()
  # Until the message compiler's build function exists, the joined source is all that is made.
  add_custom_target(quentaro_help_source ALL DEPENDS ${QUENTARO_HELP_SOURCE})
  message(STATUS "quentaro_message_file is not defined yet: SYS$HELP.HEP and SYS$ERR.IDX are not built")
endif()
