# The libraries of the Windows build, under the names the Linux build's pkg-config lookup gives
# them, so that every target links them alike. pugixml, libxlsxwriter, libzip and libdeflate come
# cross-built from Debian's source packages (scripts/windows/dependencias-windows.sh), their
# prefixes passed as MINGW_EXTRA_ROOTS; zlib from Debian's MinGW package.
find_package(pugixml CONFIG REQUIRED)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
# PkgConfig::<name>: the static library lib, found with its header, linking links.
function(import_static_library name header lib links)
  find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${name}_LIBRARY NAMES lib${lib}.a ${lib} REQUIRED)
  add_library(PkgConfig::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    IMPORTED_LOCATION "${${name}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${links}")
endfunction()
import_static_library(XLSXWRITER xlsxwriter.h xlsxwriter ZLIB::ZLIB)
import_static_library(LIBZIP zip.h zip "ZLIB::ZLIB;advapi32")
# Static: libzip's header must not ask for the DLL's imports.
set_target_properties(PkgConfig::LIBZIP PROPERTIES INTERFACE_COMPILE_DEFINITIONS ZIP_STATIC)
import_static_library(LIBDEFLATE libdeflate.h deflate "")

# GoogleTest from Debian's sources. Under wine an access violation may end a process with status
# 0, so the tests' main is one that turns any unhandled exception into a failure.
set(EXTRAIR_GOOGLETEST_DIR "/usr/src/googletest/googletest" CACHE PATH "GoogleTest's sources")
add_library(extrair_gtest STATIC "${EXTRAIR_GOOGLETEST_DIR}/src/gtest-all.cc")
target_include_directories(extrair_gtest SYSTEM PUBLIC "${EXTRAIR_GOOGLETEST_DIR}/include"
                           PRIVATE "${EXTRAIR_GOOGLETEST_DIR}")
target_compile_options(extrair_gtest PRIVATE -w)
add_library(GTest::gtest ALIAS extrair_gtest)
add_library(extrair_gtest_main STATIC "${PROJECT_SOURCE_DIR}/tests/support/windows_test_main.cpp")
target_link_libraries(extrair_gtest_main PUBLIC extrair_gtest)
add_library(GTest::gtest_main ALIAS extrair_gtest_main)

# The Windows programs carry a manifest whose code page is UTF-8, so that the narrow paths that
# libxlsxwriter and the C library open are read as the UTF-8 they are, and that declares them
# aware of long paths; the test programs get it with their main.
set(EXTRAIR_MANIFEST_FILE "${PROJECT_BINARY_DIR}/utf8.manifest")
configure_file("${PROJECT_SOURCE_DIR}/app/windows/utf8.manifest.in" "${EXTRAIR_MANIFEST_FILE}"
               @ONLY)
# The resource names the manifest by path only, and the targets that compile it live in other
# folders, where no dependency on the manifest can be declared: its digest in the resource makes a
# changed manifest a changed resource.
file(SHA256 "${EXTRAIR_MANIFEST_FILE}" EXTRAIR_MANIFEST_SHA256)
configure_file("${PROJECT_SOURCE_DIR}/app/windows/utf8.rc.in" "${PROJECT_BINARY_DIR}/utf8.rc" @ONLY)
set(EXTRAIR_WINDOWS_MANIFEST "${PROJECT_BINARY_DIR}/utf8.rc")
target_sources(extrair_gtest_main INTERFACE ${EXTRAIR_WINDOWS_MANIFEST})

# The names the programs' version resources and the setup program carry beside the version.
set(EXTRAIR_PRODUCT "Extrair XML")
set(EXTRAIR_COMPANY "Extrair XML")
set(EXTRAIR_COPYRIGHT "" CACHE STRING "The copyright line of the Windows programs' properties")

# extrair_version_resource(TARGET NAME DESCRIPTION): a version resource for the program NAME.exe.
function(extrair_version_resource target name description)
  set(EXTRAIR_FILE_NAME "${name}")
  set(EXTRAIR_FILE_DESCRIPTION "${description}")
  set(resource "${CMAKE_CURRENT_BINARY_DIR}/${name}-version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/app/windows/version.rc.in" "${resource}" @ONLY)
  target_sources(${target} PRIVATE "${resource}")
endfunction()

# Test discovery runs each test program through wine; at test time its services are already up.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

