// What the two Windows-side files of the Win32 back end share: UTF-8 and UTF-16 texts,
// icons made from pixels, the system's handle of a window of ours, the events, and dialog
// boxes' share of the message loop. Includes <windows.h>; never the platform's headers.
#pragma once
#include <windows.h>

#include <string>

#include "platform/backends/win32/native.h"

namespace native {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);
// A path with '\' turned into '/', the only separator the program looks for.
std::string slashed(std::string path);
HICON make_icon(const IconPixels& icon);
HWND window_handle(Key window);
const Events& the_events();
// Whether a message was for an open dialog box and has been handled there (keys that move
// the focus, Enter and Escape).
bool dialog_message(MSG* msg);

}  // namespace native
