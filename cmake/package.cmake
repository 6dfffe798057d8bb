# The Debian packages, made by CPack (scripts/package), one per install component: rorezivi
# (the programs and everything the desktop needs around them), one per image loader that
# was built, so that the viewer does not pull in gdk-pixbuf or Qt, and the library's two
# (librorezivi1 and librorezivi-dev), which need nothing of the viewer's. Each package's name is its
# component's; data/packages/<package>.txt holds its synopsis (the first line) and its long
# description. Library dependencies come from dpkg-shlibdeps (cairo's by name, below); the
# copyright and changelog files Debian asks for go into every package, and only into packages.
option(RZ_PACKAGE_DOCS "Install the Debian copyright and changelog files" OFF)

set(RZ_MAINTAINER "The RoRezivi developers <maintainers@rorezivi.org>")
# The components of this build's install rules: the loaders whose toolkit was not found
# have none, and so no package.
get_cmake_property(RZ_PACKAGES COMPONENTS)
list(REMOVE_ITEM RZ_PACKAGES rorezivi)
list(PREPEND RZ_PACKAGES rorezivi)
foreach(package IN LISTS RZ_PACKAGES)
  if(package STREQUAL "Unspecified")
    message(FATAL_ERROR "An install rule names no COMPONENT: its files would be in no package")
  elseif(NOT EXISTS ${CMAKE_SOURCE_DIR}/data/packages/${package}.txt)
    message(FATAL_ERROR "The install component ${package} has no data/packages/${package}.txt")
  endif()
endforeach()

if(RZ_PACKAGE_DOCS)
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
  # All the packages come from one source: one copyright and one changelog, in each
  # package's own documentation folder.
  foreach(package IN LISTS RZ_PACKAGES)
    install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${RZ_PACKAGES})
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
# The loaders need librorezivi.so.1, which is built here and not yet installed: dpkg-shlibdeps
# finds it in the build folder, and the dependency on its package is the loaders' own (below).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A loader depends on rorezivi of its own version (CPack writes "rorezivi (= VERSION)"):
# the file type that lets programs pick the loader for a picture is rorezivi's.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY before every component's description, which
# would give every package the viewer's synopsis; it stays unset, and each description's
# first line is its package's own synopsis.
set(RZ_LIBRARY_PACKAGES librorezivi1 librorezivi-dev)
# The Python module's package is a door over the library alone, as the library's own are
# (its other fields are cmake/python.cmake's).
if(python3-rorezivi IN_LIST RZ_PACKAGES)
  list(APPEND RZ_LIBRARY_PACKAGES python3-rorezivi)
endif()
foreach(package IN LISTS RZ_PACKAGES)
  string(TOUPPER ${package} key)
  file(READ data/packages/${package}.txt description)
  string(REGEX REPLACE "\n+$" "" description "${description}")
  set(CPACK_DEBIAN_${key}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${key}_DESCRIPTION "${description}")
  # A loader is a door over the library of its own version, too.
  if(NOT package STREQUAL rorezivi AND NOT package IN_LIST RZ_LIBRARY_PACKAGES)
    set(CPACK_COMPONENT_${key}_DEPENDS rorezivi librorezivi1)
  endif()
endforeach()
# The library's packages: its shlibs file (the first version of this soname is the least any
# program built against it needs), and the development files with the library of their own
# version.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBROREZIVI1_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBROREZIVI-DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_LIBROREZIVI-DEV_DEPENDS librorezivi1)
set(CPACK_COMPONENT_PYTHON3-ROREZIVI_DEPENDS librorezivi1)
# The thumbnailer of the entry is a door over the library of its own version.
if(TARGET rorezivi-thumbnailer)
  set(CPACK_COMPONENT_ROREZIVI_DEPENDS librorezivi1)
endif()
# The PDF device loads cairo when it first writes a PDF (pdf_posix.cpp), so dpkg-shlibdeps does
# not see it: the tool's and the library's packages name it (1.16 has the outline and metadata
# calls the device makes).
set(CPACK_DEBIAN_ROREZIVI_PACKAGE_DEPENDS "libcairo2 (>= 1.16.0)")
set(CPACK_DEBIAN_LIBROREZIVI1_PACKAGE_DEPENDS "libcairo2 (>= 1.16.0)")
# The shared-mime-info tool that xdg-open asks for a file's type outside a desktop session,
# where file(1) alone would call a picture application/octet-stream.
set(CPACK_DEBIAN_ROREZIVI_PACKAGE_RECOMMENDS "libfile-mimeinfo-perl")
# The loaders are only suggested: a recommended package is installed by default, and two Qt
# versions and gdk-pixbuf are far more than a small viewer should bring along. Thumbnails
# in GNOME's and Xfce's file managers come from the thumbnailer entry, which runs
# rorezivi-thumbnailer, so the viewer's package gives them without any loader.
set(RZ_LOADER_PACKAGES ${RZ_PACKAGES})
list(REMOVE_ITEM RZ_LOADER_PACKAGES rorezivi ${RZ_LIBRARY_PACKAGES})
if(RZ_LOADER_PACKAGES)
  list(JOIN RZ_LOADER_PACKAGES ", " CPACK_DEBIAN_ROREZIVI_PACKAGE_SUGGESTS)
endif()
include(CPack)
