// What the two Windows-side files of the Win32 back end share: UTF-8 and UTF-16 texts,
// icons made from pixels, the system's handle of a window of ours, the events, and dialog
// boxes' share of the message loop. Includes <windows.h>; of the platform's headers only the
// plain one of UTF-16 names.
#pragma once
#include <windows.h>

#include <string>

#include "platform/backends/win32/native.h"
#include "platform/utf16_win32.h"

namespace native {

// Texts and names between UTF-8 and UTF-16, the platform's one conversion.
using win32::narrow;
using win32::wide;
// A path with '\' turned into '/', the only separator the program looks for.
std::string slashed(std::string path);
HICON make_icon(const IconPixels& icon);
HWND window_handle(Key window);
const Events& the_events();
// Whether a message was for an open dialog box and has been handled there (keys that move
// the focus, Enter and Escape).
bool dialog_message(MSG* msg);

}  // namespace native
