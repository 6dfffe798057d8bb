# rorezivi-thumbnailer (src/loaders/thumbnailer), the program the thumbnailer entry
# (data/rorezivi.thumbnailer.in) runs: a door over librorezivi's C interface that carries none
# of the program. Installed with the entry, in the component (and Debian package) rorezivi,
# beside its manual page; it finds librorezivi.so.1 in the prefix's library folder by a run
# path relative to its own, so that an install under any prefix finds its own library.
if(NOT TARGET librorezivi)
  return()
endif()
add_executable(rorezivi-thumbnailer src/loaders/thumbnailer/rorezivi_thumbnailer.cpp)
target_link_libraries(rorezivi-thumbnailer PRIVATE librorezivi)
file(RELATIVE_PATH RZ_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
string(REGEX REPLACE "/$" "" RZ_BIN_TO_LIB "${RZ_BIN_TO_LIB}")
set_target_properties(rorezivi-thumbnailer PROPERTIES INSTALL_RPATH "$ORIGIN/${RZ_BIN_TO_LIB}")
install(TARGETS rorezivi-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT rorezivi)
configure_file(man/rorezivi-thumbnailer.1.in ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1 >
          ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1)
add_custom_target(thumbnailer_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/rorezivi-thumbnailer.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT rorezivi)
