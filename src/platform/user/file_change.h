// Watched files: a window hears when the file it shows is written or removed.
#pragma once
#include "platform/user/message_loop.h"

// Something happened to the file a window watches: wParam FILE_CHANGED (written, or a new
// file put in its place) or FILE_REMOVED, after which the watch is over. Several writes
// before the loop looks come as one message.
constexpr UINT WM_FILECHANGE = 0x0241;
constexpr WPARAM FILE_CHANGED = 1;
constexpr WPARAM FILE_REMOVED = 2;

// Watches the file `path` (a name as the program holds it) for the window, in place of the
// file it watched before. 0 when the file's folder cannot be watched (then nothing is).
BOOL WatchFile(HWND hwnd, const char* path);
// Ends the window's watch, if it has one.
void UnwatchFile(HWND hwnd);
