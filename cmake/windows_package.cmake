# extrair-xml-lote-<version>.zip: the batch command as it is handed to Windows users, one
# program without its debugging symbols that needs no DLL beside it.
set(EXTRAIR_ZIP "${PROJECT_BINARY_DIR}/extrair-xml-lote-${PROJECT_VERSION}.zip")
set(EXTRAIR_ZIP_STAGING "${PROJECT_BINARY_DIR}/pacote-windows")
add_custom_command(
  OUTPUT ${EXTRAIR_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${EXTRAIR_ZIP} ${EXTRAIR_ZIP_STAGING}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EXTRAIR_ZIP_STAGING}
  COMMAND ${CMAKE_STRIP} -o ${EXTRAIR_ZIP_STAGING}/$<TARGET_FILE_NAME:extrair-xml-lote>
          $<TARGET_FILE:extrair-xml-lote>
  COMMAND ${CMAKE_COMMAND} -E chdir ${EXTRAIR_ZIP_STAGING}
          ${CMAKE_COMMAND} -E tar cf ${EXTRAIR_ZIP} --format=zip
          $<TARGET_FILE_NAME:extrair-xml-lote>
  DEPENDS extrair-xml-lote
  COMMENT "Packing extrair-xml-lote-${PROJECT_VERSION}.zip")
add_custom_target(pacote-windows ALL DEPENDS ${EXTRAIR_ZIP})
