# extrair-xml-lote-<version>.zip: the portable programs as they are handed to Windows users, the
# batch command and, where it is built, the window, without their debugging symbols and needing
# no DLL beside them.
set(EXTRAIR_ZIP "${PROJECT_BINARY_DIR}/extrair-xml-lote-${PROJECT_VERSION}.zip")
set(EXTRAIR_ZIP_STAGING "${PROJECT_BINARY_DIR}/pacote-windows")
set(EXTRAIR_ZIP_PROGRAMS extrair-xml-lote)
if(TARGET extrair-xml)
  list(APPEND EXTRAIR_ZIP_PROGRAMS extrair-xml)
endif()
set(strip_commands "")
set(zipped_names "")
foreach(program IN LISTS EXTRAIR_ZIP_PROGRAMS)
  list(APPEND strip_commands COMMAND ${CMAKE_STRIP} -o
       ${EXTRAIR_ZIP_STAGING}/$<TARGET_FILE_NAME:${program}> $<TARGET_FILE:${program}>)
  list(APPEND zipped_names $<TARGET_FILE_NAME:${program}>)
endforeach()
add_custom_command(
  OUTPUT ${EXTRAIR_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${EXTRAIR_ZIP} ${EXTRAIR_ZIP_STAGING}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EXTRAIR_ZIP_STAGING}
  ${strip_commands}
  COMMAND ${CMAKE_COMMAND} -E chdir ${EXTRAIR_ZIP_STAGING}
          ${CMAKE_COMMAND} -E tar cf ${EXTRAIR_ZIP} --format=zip ${zipped_names}
  DEPENDS ${EXTRAIR_ZIP_PROGRAMS}
  COMMENT "Packing extrair-xml-lote-${PROJECT_VERSION}.zip")
add_custom_target(pacote-windows ALL DEPENDS ${EXTRAIR_ZIP})
