// The Win32 back end: the program's windows, menus, dialogs and boxes as real windows of
// Windows. The viewer installs it before the program starts.
#pragma once

#include <string>
#include <vector>

// Makes the Win32 back end the one the window services use. Returns false when the system
// gives no windows (no window station), and then installs nothing. The files of
// `open_at_start` (full or relative paths as the program holds names) reach the first
// window once it is shown, as if the person had dropped them on it.
bool install_desktop_backend(std::vector<std::string> open_at_start = {});
