// The desktop back end: the program's windows, menus, dialogs and boxes as real windows on
// the screen. The viewer installs it before the program starts; CMake links one of them
// (RZ_DESKTOP_BACKEND): FLTK (backends/fltk) or the system's own windows (backends/win32).
#pragma once

#include <string>
#include <vector>

// Makes the desktop back end the one the window services use. Returns false when no
// desktop can be reached (no display, or on Windows no window station), and then installs
// nothing. The files of `open_at_start` (full or relative paths as the program holds
// names) reach the first window once it is shown, as if the person had dropped them on it.
bool install_desktop_backend(std::vector<std::string> open_at_start = {});
