// The program's frame: entry, window class, main window and its message handling, the
// paint, the program's start values, and the main window's state.
#pragma once
#include <cstdint>

#include "platform/types.h"

// ---- entry and main window -------------------------------------------------------------------
int     WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* lpCmdLine, int nCmdShow);
int     InitApplication(HINSTANCE hInstance);             // 1: class registered
int     InitInstance(HINSTANCE hInstance, int nCmdShow);  // 1: window created and shown
LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The brush the window class erases the client area with.
HGDIOBJ class_background();
// What the paint handler draws between BeginPaint and EndPaint: the raster-font item kept
// in step with the picture area, then the picture in MM_TEXT.
void paint_client(HDC dc);

// Puts every program-wide variable back to the value it has when the program starts (the
// picture's block freed); each part of the program resets its own.
void reset_program();
// aspx and aspy from the display's device capabilities.
void read_display_aspect();

extern char t[129];  // scratch buffer for taking the command line apart

// ---- main window state -----------------------------------------------------------------------
extern HINSTANCE   hInst;
extern HWND        hWnd;  // 0 until CreateWindow has returned
extern HACCEL      hAccTable;
extern HDC         hdc;
extern HICON       rorezivi_icon;
extern char        szClassName[14];
extern char        win_title[100];
extern char        cmd_line[129];
extern const char* cmd_line_whole;  // WinMain's command line, whole, while the window is made
extern int16_t     aspx, aspy;      // the display's relative pixel width and height
extern int16_t     cxClient, cyClient;
