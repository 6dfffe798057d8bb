// Windows and paint: window classes, top-level windows and their captions, repaint and the
// window system's metrics.
#pragma once
#include "platform/user/message_loop.h"

// ---- window class and window -----------------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_BORDER = 0x00800000;
// Contains the bit of WS_BORDER, so a test for a caption must compare the whole value.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// This and WS_TABSTOP share their bits with the minimize and maximize boxes; which meaning holds
// depends on whether the style is a control's or a top-level window's.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// CreateWindow looks for this in the width only; the height is then ignored and the client area is
// 640x480.
constexpr int CW_USEDEFAULT = low16(0x8000);
constexpr int SW_SHOWNORMAL = 1;

// RegisterClass copies this record and the text of its names, so it can be a local variable of the
// caller.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

BOOL RegisterClass(const WNDCLASS* wc);
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE inst, void* param);
// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd_show);
void UpdateWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
void SetWindowText(HWND hwnd, const char* text);
// size counts the closing zero; the result does not.
int GetWindowText(HWND hwnd, char* text, int size);

// What a window does with a message its procedure leaves alone.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- repaint ---------------------------------------------------------------------------------
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Filled by BeginPaint and handed unchanged to EndPaint, which releases hdc; the context must not
// be used after that.
struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = 0;
  // Covers the whole client area, whatever rectangle was invalidated.
  RECT rcPaint{};
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);  // erases with the class brush first
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- metrics ---------------------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
int GetSystemMetrics(int index);
