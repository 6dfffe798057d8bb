# Cross-building for 64-bit Windows on Debian with mingw-w64's POSIX-threads compilers
# (g++-mingw-w64-x86-64-posix). scripts/build-windows uses it; RZ_WINDOWS_DEPS names the
# folder where it built the libraries Debian does not package for mingw (libpng, GoogleTest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RZ_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RZ_MINGW}-windres)
set(CMAKE_AR ${RZ_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${RZ_MINGW}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${RZ_MINGW} $ENV{RZ_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only, so that the programs run with nothing installed beside them.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# The test programs run under wine on the build machine, in a wine prefix of the build's
# own (made on first use), with wine's own diagnostics silenced.
find_program(RZ_WINE wine)
if(RZ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
      WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${RZ_WINE})
endif()
