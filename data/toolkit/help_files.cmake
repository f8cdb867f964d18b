# The help file SYS$HELP.HEP (the toolkit's help texts and those of the forms, read as one set of
# numbers) and the error file SYS$ERR.IDX, built from their readable sources by the message
# compiler like the message files.
set(QUENTARO_HELP_SOURCES help.msgsrc)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/help_forms.msgsrc)
  list(APPEND QUENTARO_HELP_SOURCES help_forms.msgsrc)
endif()
quentaro_message_file(OUTPUT SYS$HELP.HEP SOURCES ${QUENTARO_HELP_SOURCES})
quentaro_message_file(OUTPUT SYS$ERR.IDX SOURCES errors.msgsrc)
