// The program's frame and its dialogs: entry, window class, main window, message handling,
// the command handler and the three small windows that commands open.
#pragma once
#include <cstdint>

#include "platform/types.h"

// ---- entry and main window -------------------------------------------------------------------
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* lpCmdLine, int nCmdShow);
int InitApplication(HINSTANCE hInstance);            // 1: class registered
int InitInstance(HINSTANCE hInstance, int nCmdShow);  // 1: window created and shown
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

// ---- commands --------------------------------------------------------------------------------
// The WM_COMMAND branch of WndProc: menu choices and accelerator keys alike.
LRESULT do_command(HWND hwnd, WPARAM id);

// ---- dialogs and boxes -----------------------------------------------------------------------
extern int16_t t_lin_tmp;       // width as last read from the edit box; -1: no number
extern char    buf_string[30];  // text exchanged with the edit box
extern char    buf[500];        // text of the information box
extern char    buftit[80];      // its caption

constexpr int IDD_ABOUT = 401;
constexpr int IDD_PENWIDTH = 402;
constexpr int IDC_PENWIDTH_EDIT = 403;

void reset_dialogs();  // the dialogs' texts back to their start values

BOOL ABOUT(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void OpHand();
BOOL OPHANDPROC(HWND hDlg, UINT iMessage, WPARAM wParam, LPARAM lParam);
// The file part of the information box: the loaded picture's program, name, length,
// colours and commands.
void file_properties(char (&text)[500]);
void help_file(HWND hwnd);
