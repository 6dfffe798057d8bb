# What the Windows build does differently (cmake/mingw-w64.cmake cross-builds it on Debian):
# 64-bit file offsets, files opened in binary mode, programs linked statically, and a
# manifest in every program that makes UTF-8 its code page, so that file names given in
# UTF-8 reach the system whole.
enable_language(RC)
add_compile_definitions(_FILE_OFFSET_BITS=64 __USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN
  NOMINMAX _WIN32_WINNT=0x0A00)
# GCC 12 warns falsely of overlapping copies inside std::string at -O3 (GCC bug 105329).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
add_link_options(-static -static-libgcc -static-libstdc++)
# Static libraries only, so that the programs need no DLL beside them: the platform's own
# settings put import libraries (.dll.a) first again after the toolchain file, and a build
# folder configured before holds the import library it found.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
foreach(found ZLIB_LIBRARY_RELEASE PNG_LIBRARY_RELEASE)
  if("${${found}}" MATCHES "\\.dll\\.a$")
    unset(${found} CACHE)
  endif()
endforeach()

# The resources, with the project's version filled in; the script names the manifest beside it.
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/utf8.manifest.in
  ${CMAKE_BINARY_DIR}/windows/utf8.manifest @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in
  ${CMAKE_BINARY_DIR}/windows/program.rc @ONLY)
set(RZ_WINDOWS_RC ${CMAKE_BINARY_DIR}/windows/program.rc)

# Every program gets the manifest and the version, and opens files in binary mode; the viewer is a program of the window
# system (no console window).
function(rz_windows_resources)
  get_directory_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${t} PRIVATE ${RZ_WINDOWS_RC}
        ${CMAKE_SOURCE_DIR}/src/platform/startup/binary_mode_win32.cpp)
      set_property(SOURCE ${RZ_WINDOWS_RC} APPEND PROPERTY OBJECT_DEPENDS
        ${CMAKE_BINARY_DIR}/windows/utf8.manifest)
    endif()
  endforeach()
  if(TARGET rorezivi)
    set_target_properties(rorezivi PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rz_windows_resources)

# The viewer's icons as resources: the application's first, the ZO document's second (the
# file type's icon is "rorezivi.exe",1), every size drawn by make-icons from the program's
# own icon, as for the Linux desktop. make-icons is built for Windows and run under the
# emulator (wine) at build time.
function(rz_windows_icons)
  add_executable(make-icons tools/make_icons.cpp tools/hand_icons.h tools/hand_icons.inc)
  target_link_libraries(make-icons PRIVATE rz_program rz_output PNG::PNG)
  set(dir ${CMAKE_BINARY_DIR}/windows)
  add_custom_command(OUTPUT ${dir}/rorezivi.ico ${dir}/rorezivi-document.ico
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:make-icons> --windows ${dir}
    DEPENDS make-icons
    COMMENT "Drawing the Windows icons from the program's icon resource")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/viewer.rc.in ${dir}/viewer.rc @ONLY)
  target_sources(rorezivi PRIVATE ${dir}/viewer.rc)
  set_property(SOURCE ${dir}/viewer.rc APPEND PROPERTY OBJECT_DEPENDS
    ${dir}/rorezivi.ico ${dir}/rorezivi-document.ico)
endfunction()

# Explorer's thumbnails of ZO pictures: an in-process COM server over the offscreen door
# (src/loaders/windows), registered as the .zo type's thumbnail handler by the installer, or
# by regsvr32 (its own DllRegisterServer).
function(rz_windows_thumbnails)
  add_library(rorezivi-thumbnails SHARED src/loaders/windows/zo_thumbnail_provider_win32.cpp
    src/loaders/windows/zo_thumbnail_registration_win32.cpp
    src/loaders/windows/rorezivi-thumbnails.def)
  set_target_properties(rorezivi-thumbnails PROPERTIES PREFIX "")
  target_link_libraries(rorezivi-thumbnails PRIVATE rz_offscreen ole32 gdi32 advapi32)
endfunction()
