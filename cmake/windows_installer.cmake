# extrair-xml-setup.exe: the Windows programs as users install them, made by NSIS's makensis
# (Debian's nsis) from app/windows/instalador.nsi.in. It carries the batch command always and the
# window when this tree builds one, each without its debugging symbols.
find_program(EXTRAIR_MAKENSIS makensis)

set(EXTRAIR_SETUP "${PROJECT_BINARY_DIR}/extrair-xml-setup.exe")
set(EXTRAIR_SETUP_STAGING "${PROJECT_BINARY_DIR}/instalador")
set(EXTRAIR_SETUP_ICON "${PROJECT_SOURCE_DIR}/app/resources/extrair-xml.ico")
set(setup_programs extrair-xml-lote)
set(EXTRAIR_SETUP_WINDOW 0)
if(TARGET extrair-xml)
  list(APPEND setup_programs extrair-xml)
  set(EXTRAIR_SETUP_WINDOW 1)
endif()
configure_file("${PROJECT_SOURCE_DIR}/app/windows/instalador.nsi.in"
               "${PROJECT_BINARY_DIR}/instalador.nsi" @ONLY)

set(strip_commands "")
foreach(program IN LISTS setup_programs)
  list(APPEND strip_commands COMMAND ${CMAKE_STRIP} -o
       "${EXTRAIR_SETUP_STAGING}/$<TARGET_FILE_NAME:${program}>" "$<TARGET_FILE:${program}>")
endforeach()

if(EXTRAIR_MAKENSIS)
  add_custom_command(
    OUTPUT ${EXTRAIR_SETUP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${EXTRAIR_SETUP_STAGING}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${EXTRAIR_SETUP_STAGING}
    ${strip_commands}
    COMMAND ${EXTRAIR_MAKENSIS} -V2 -INPUTCHARSET UTF8 "${PROJECT_BINARY_DIR}/instalador.nsi"
    DEPENDS ${setup_programs} "${PROJECT_BINARY_DIR}/instalador.nsi" ${EXTRAIR_SETUP_ICON}
    COMMENT "Making extrair-xml-setup.exe ${PROJECT_VERSION}"
    VERBATIM)
  add_custom_target(instalador-windows ALL DEPENDS ${EXTRAIR_SETUP})
else()
  # A tree set up without the project's scripts still builds the programs; only the setup
  # program asks for nsis.
  add_custom_target(instalador-windows
    COMMAND ${CMAKE_COMMAND} -E echo
            "makensis not found: install nsis (scripts/windows/dependencias-windows.sh)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
