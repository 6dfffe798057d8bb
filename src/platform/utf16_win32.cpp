// Turns UTF-8 into UTF-16 and back with the system's own conversions.
#include <windows.h>

#include "platform/utf16_win32.h"

namespace win32 {

// The first call only measures, the second fills the string. The length is passed explicitly, so
// no terminator is counted: the two bytes of "é" give n = 1.
std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

std::string narrow(std::wstring_view utf16) {
  // The system call fails on a length of 0, so empty text is answered before it.
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace win32
