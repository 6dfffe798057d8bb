// The desktop back end: the program's windows, menus, dialogs and boxes as real windows
// on the screen. The desktop viewer installs it before the program starts.
#pragma once

// Makes the desktop back end the one the window services use. Returns false when no
// desktop can be reached (no display), and then installs nothing.
bool install_desktop_backend();
