# librorezivi: the C interface of include/rorezivi.h over the offscreen door, a shared
# library for other programs (and the Python module). The program's own libraries are linked
# in whole and hidden: the version script exports the interface alone, and
# tests/lib/abi.txt lists what it must export. Installed as two components, so two Debian
# packages: librorezivi1 (the library) and librorezivi-dev (the header, the link name and the
# pkg-config file).
# clang's sanitizer runtimes are not linked into shared objects: the sanitized clang builds
# leave the library out, as they leave out the image loaders.
if(RZ_INTSAN OR RZ_FUZZ)
  return()
endif()
set(RZ_LIB_SOVERSION 1)
file(GLOB RZ_LIB_SOURCES CONFIGURE_DEPENDS src/lib/*.cpp)
add_library(librorezivi SHARED ${RZ_LIB_SOURCES})
set_target_properties(librorezivi PROPERTIES OUTPUT_NAME rorezivi
  VERSION ${RZ_LIB_SOVERSION}.0.0 SOVERSION ${RZ_LIB_SOVERSION}
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/lib/librorezivi.map)
target_include_directories(librorezivi PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>)
target_link_libraries(librorezivi PRIVATE rz_zotext rz_offscreen rz_pdf)
target_compile_definitions(librorezivi PRIVATE RZ_VERSION="${PROJECT_VERSION}")
target_link_options(librorezivi PRIVATE -Wl,--exclude-libs,ALL -Wl,-z,defs
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/lib/librorezivi.map)

# The pkg-config file finds the prefix from where it lies, so that an install under any
# prefix (cmake --install --prefix) is found through it.
file(RELATIVE_PATH RZ_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" RZ_PC_TO_PREFIX "${RZ_PC_TO_PREFIX}")
configure_file(data/rorezivi.pc.in ${CMAKE_BINARY_DIR}/rorezivi.pc @ONLY)

install(TARGETS librorezivi LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT librorezivi1 NAMELINK_COMPONENT librorezivi-dev)
install(FILES include/rorezivi.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT librorezivi-dev)
install(FILES ${CMAKE_BINARY_DIR}/rorezivi.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT librorezivi-dev)
