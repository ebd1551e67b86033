# What a Debian 12 user gets from the .deb (cpack -G DEB): the window and the batch command, the
# desktop entry, the icon in the hicolor theme and the batch command's manual page. The package's
# dependencies are the runtime libraries the programs link, as dpkg-shlibdeps finds them.
include(GNUInstallDirs)

install(TARGETS extrair-xml extrair-xml-lote RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/linux/extrair-xml.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/extrair-xml-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME extrair-xml.png)
endforeach()

# Manual pages are installed compressed; -n keeps the archive the same from build to build.
set(EXTRAIR_MAN_PAGE ${PROJECT_BINARY_DIR}/man/extrair-xml-lote.1)
configure_file(${PROJECT_SOURCE_DIR}/app/batch/extrair-xml-lote.1.in ${EXTRAIR_MAN_PAGE} @ONLY)
add_custom_command(
  OUTPUT ${EXTRAIR_MAN_PAGE}.gz
  COMMAND gzip -9 -n -f -k ${EXTRAIR_MAN_PAGE}
  DEPENDS ${EXTRAIR_MAN_PAGE}
  COMMENT "Compressing the manual page of extrair-xml-lote")
add_custom_target(manual ALL DEPENDS ${EXTRAIR_MAN_PAGE}.gz)
install(FILES ${EXTRAIR_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME extrair-xml)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relatório em planilha das NF-e e NFC-e de uma pasta")
set(CPACK_PACKAGE_DESCRIPTION
    "Lê os arquivos XML de notas fiscais eletrônicas (NF-e e NFC-e) autorizadas de
uma pasta e grava uma planilha .xlsx com uma linha por nota e os totais das
colunas, no modelo analítico ou no sintético.

Traz a janela (extrair-xml) e o comando de lote (extrair-xml-lote).")
set(EXTRAIR_PACKAGE_MAINTAINER "Extrair XML <extrair-xml@localhost>" CACHE STRING
    "The Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EXTRAIR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
