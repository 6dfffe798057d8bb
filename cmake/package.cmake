# The Debian package, made by CPack (scripts/package). Its library dependencies come from
# dpkg-shlibdeps; the copyright and changelog files Debian asks for go only into the package.
option(RZ_PACKAGE_DOCS "Install the Debian copyright and changelog files" OFF)

set(RZ_MAINTAINER "The RoRezivi developers <maintainers@rorezivi.org>")

if(RZ_PACKAGE_DOCS)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/rorezivi)
  configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
  add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  # The licence text, indented as the machine-readable copyright format wants it.
  file(READ LICENSE licence)
  string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" licence "${licence}")
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REGEX REPLACE "\n" "\n " licence "${licence}")
  configure_file(data/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
  file(APPEND ${CMAKE_BINARY_DIR}/debian/copyright " ${licence}\n")
  install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${doc_dir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rorezivi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RZ_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RZ_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RZ_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared-mime-info tool that xdg-open asks for a file's type outside a desktop session,
# where file(1) alone would call a picture application/octet-stream.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libfile-mimeinfo-perl")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for ZO vector pictures from old DOS programs")
# The summary above is the synopsis line; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "RoRezivi opens ZO picture files, the vector drawings that old DOS programs
made for CGA, EGA and VGA screens, checks every byte of them and paints them
exactly as they were drawn: scaled to the window or in a 4:3 area, with thin
to very thick lines, an inverse palette and built-in fonts for the DOS
Cyrillic code page.
.
The command-line tool rorezivi-cli checks and describes pictures, renders
them to PNG or SVG and makes the thumbnails that file managers show.")
include(CPack)
