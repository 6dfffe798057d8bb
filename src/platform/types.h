// Basic types of the system services: integer widths, handles, colour values.
// Handles are small integers that index the platform's handle tables; 0 is "no object".
#pragma once
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using BOOL = int;
using UINT = unsigned int;

using WPARAM = uint16_t;  // 16 bits, as the program's messages carry it
using LPARAM = int32_t;
using LRESULT = int32_t;

using HANDLE = uint32_t;
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HDC = HANDLE;
using HWND = HANDLE;
using HMENU = HANDLE;
using HCURSOR = HANDLE;
using HICON = HANDLE;
using HINSTANCE = HANDLE;
using HACCEL = HANDLE;
using HGLOBAL = HANDLE;
using HFILE = int;

// A colour value: red in the low byte, then green, then blue; the top byte is 0.
using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  return uint32_t(uint8_t(r)) | (uint32_t(uint8_t(g)) << 8) | (uint32_t(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

struct POINT {
  int x, y;
};
struct RECT {
  int left, top, right, bottom;
};

// The low 16 bits of a value, read as signed: the one place where the system's 16-bit
// values are meant to wrap. Every intended truncation to 16 bits goes through it, so that
// the integer sanitizers can tell any other one for the fault it is.
constexpr int16_t low16(int64_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}

constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }

// A resource named by number instead of by text (dialog templates 401, 402).
// The platform tells the two apart by the pointer's value, as resource lookups always have.
inline const char* MAKEINTRESOURCE(int id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}
inline bool IS_INTRESOURCE(const char* name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }
inline int RESOURCE_ID(const char* name) { return int(reinterpret_cast<uintptr_t>(name)); }
