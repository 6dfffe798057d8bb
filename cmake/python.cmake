# The Python package rorezivi (src/python): the extension _rorezivi over librorezivi's C
# interface and the package's own Python files, put together in the build's python/ folder
# (which setup.py makes a wheel of, for pip),
# for Debian's python3 (RZ_PYTHON) when python3-dev and pybind11-dev are installed. Not in the
# address-checked build: a program without the sanitizer's runtime (python3) cannot load it.
if(NOT TARGET librorezivi OR RZ_SANITIZE)
  return()
endif()
set(RZ_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python the rorezivi module is built for")
if(NOT EXISTS ${RZ_PYTHON})
  message(STATUS "No Python module: ${RZ_PYTHON} is not installed")
  return()
endif()
set(Python_EXECUTABLE ${RZ_PYTHON})
set(PYBIND11_FINDPYTHON ON)
find_package(Python COMPONENTS Interpreter Development.Module QUIET)
find_package(pybind11 CONFIG QUIET)
if(NOT Python_FOUND OR NOT pybind11_FOUND)
  message(STATUS "No Python module: python3-dev or pybind11-dev is not installed")
  return()
endif()
set(RZ_PYTHON_DIR ${CMAKE_BINARY_DIR}/python)
pybind11_add_module(_rorezivi MODULE src/python/module.cpp)
target_link_libraries(_rorezivi PRIVATE librorezivi)
# The package's folder holds the library beside the module, which finds it there: the folder
# is whole by itself, to be put on PYTHONPATH or into a wheel (setup.py).
set_target_properties(_rorezivi PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${RZ_PYTHON_DIR}/rorezivi
  BUILD_RPATH "$ORIGIN")
add_custom_command(TARGET _rorezivi POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:librorezivi>
          ${RZ_PYTHON_DIR}/rorezivi/$<TARGET_SONAME_FILE_NAME:librorezivi>)
file(GLOB RZ_PYTHON_FILES CONFIGURE_DEPENDS src/python/rorezivi/*.py)
foreach(f ${RZ_PYTHON_FILES})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${RZ_PYTHON_DIR}/rorezivi/${name} COPYONLY)
endforeach()

# The Debian package python3-rorezivi (scripts/package turns RZ_PYTHON_PACKAGE on): the
# extension, named with this python3's suffix, and the package's Python files in Debian's
# folder for every python3, the extension finding librorezivi.so.1 of librorezivi1 in the
# system's folder (an install drops the build's run path). The extension is built for one
# version of Python, so the package depends on that version alone, as dh_python3 writes it.
option(RZ_PYTHON_PACKAGE "Install the Python module for the Debian package python3-rorezivi" OFF)
if(NOT RZ_PYTHON_PACKAGE)
  return()
endif()
set(RZ_PYTHON_DEST lib/python3/dist-packages/rorezivi)
install(TARGETS _rorezivi LIBRARY DESTINATION ${RZ_PYTHON_DEST} COMPONENT python3-rorezivi)
install(FILES ${RZ_PYTHON_FILES} DESTINATION ${RZ_PYTHON_DEST} COMPONENT python3-rorezivi)
math(EXPR RZ_PYTHON_NEXT_MINOR "${Python_VERSION_MINOR} + 1")
set(RZ_PYTHON_MAJOR_MINOR ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
set(RZ_PYTHON_DEPENDS "python3 (<< ${Python_VERSION_MAJOR}.${RZ_PYTHON_NEXT_MINOR}), python3 (>= ${RZ_PYTHON_MAJOR_MINOR}~)")
# Picture.render() and the reader give Pillow's images.
string(APPEND RZ_PYTHON_DEPENDS ", python3-pil")
# The byte code of the package's files is made on the machine it is installed on, for the
# python3 there, and removed again before the files go, so that a purge leaves no folder.
set(RZ_PYTHON_SCRIPTS ${CMAKE_BINARY_DIR}/debian/python3-rorezivi)
file(WRITE ${RZ_PYTHON_SCRIPTS}/postinst "#!/bin/sh
set -e
if [ \"$1\" = configure ] && command -v py3compile >/dev/null 2>&1; then
	py3compile -p python3-rorezivi
fi
")
file(WRITE ${RZ_PYTHON_SCRIPTS}/prerm "#!/bin/sh
set -e
if command -v py3clean >/dev/null 2>&1; then
	py3clean -p python3-rorezivi
else
	rm -rf ${CMAKE_INSTALL_PREFIX}/${RZ_PYTHON_DEST}/__pycache__
fi
")
set(CPACK_DEBIAN_PYTHON3-ROREZIVI_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON3-ROREZIVI_PACKAGE_DEPENDS "${RZ_PYTHON_DEPENDS}")
set(CPACK_DEBIAN_PYTHON3-ROREZIVI_PACKAGE_CONTROL_EXTRA ${RZ_PYTHON_SCRIPTS}/postinst
    ${RZ_PYTHON_SCRIPTS}/prerm)
