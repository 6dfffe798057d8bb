// Names and texts in UTF-8, the form every program holds them in, and in UTF-16, the form the
// calls of Windows take: the one place where either becomes the other. Plain types only, so
// that callers need not include <windows.h>.
#pragma once
#include <string>
#include <string_view>

namespace win32 {

// `utf8` in UTF-16; empty when it is not UTF-8 (so that no name is opened with characters
// replaced).
std::wstring wide(std::string_view utf8);
// `utf16` in UTF-8, an unpaired surrogate as U+FFFD.
std::string narrow(std::wstring_view utf16);

}  // namespace win32
