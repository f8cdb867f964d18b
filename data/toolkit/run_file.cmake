# The run-time file $RUN.OVL: copied from its readable source into share/quentaro of the build
# tree and installed beside the message files. The toolkit's tests read the copy and check that
# it holds the built-in settings.
set(QUENTARO_RUN_FILE_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/run_ovl.txt)
set(QUENTARO_RUN_FILE ${QUENTARO_DATA_DIR}/$RUN.OVL)
add_custom_command(
  OUTPUT "${QUENTARO_RUN_FILE}"
  COMMAND ${CMAKE_COMMAND} -E copy "${QUENTARO_RUN_FILE_SOURCE}" "${QUENTARO_RUN_FILE}"
  DEPENDS "${QUENTARO_RUN_FILE_SOURCE}"
  COMMENT "Copying the run-time file $RUN.OVL"
  VERBATIM)
add_custom_target(quentaro_run_file ALL DEPENDS "${QUENTARO_RUN_FILE}")
if(TARGET quentaro_data)
  add_dependencies(quentaro_data quentaro_run_file)
endif()
install(FILES "${QUENTARO_RUN_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/quentaro)
# For the tests, which live in another directory.
set(QUENTARO_RUN_FILE "${QUENTARO_RUN_FILE}" CACHE INTERNAL "the built run-time file")
