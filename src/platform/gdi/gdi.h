// The drawing services as the program calls them: device contexts, pens, the stock objects,
// lines, pixels, rectangles, mapping mode and display capabilities. What a drawing device
// implements is in device.h; the cursors are window services (cursor.h, with user.h).
#pragma once
#include "platform/types.h"

constexpr int MM_TEXT = 1;
constexpr int WHITE_BRUSH = 0;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int BLACK_PEN = 7;
constexpr int PS_SOLID = 0;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;

int SetMapMode(HDC hdc, int mode);
// Where the logical point (0, 0) lands on the device: every later drawing call of the context
// is moved by (x, y) pixels. Returns the previous origin, x in the low word, y in the high.
// A new context starts at (0, 0).
DWORD SetViewportOrg(HDC hdc, int x, int y);
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF colour);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
DWORD MoveTo(HDC hdc, int x, int y);  // returns the previous position, x low word, y high word
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
HDC CreateDC(const char* driver, const char* device, const char* output, const void* init);
int GetDeviceCaps(HDC hdc, int index);
BOOL DeleteDC(HDC hdc);
