# extrair-xml-lote-<version>.zip: the batch command as it is handed to Windows users, one
# program that needs no DLL beside it.
set(EXTRAIR_ZIP "${PROJECT_BINARY_DIR}/extrair-xml-lote-${PROJECT_VERSION}.zip")
add_custom_command(
  OUTPUT ${EXTRAIR_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${EXTRAIR_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${EXTRAIR_ZIP} --format=zip $<TARGET_FILE_NAME:extrair-xml-lote>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:extrair-xml-lote>
  DEPENDS extrair-xml-lote
  COMMENT "Packing extrair-xml-lote-${PROJECT_VERSION}.zip")
add_custom_target(pacote-windows ALL DEPENDS ${EXTRAIR_ZIP})
