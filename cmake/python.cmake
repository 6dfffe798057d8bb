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
