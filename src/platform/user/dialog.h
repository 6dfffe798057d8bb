// Dialog boxes and their controls, message boxes, sound and icons.
#pragma once
#include "platform/types.h"

// ---- dialogs ---------------------------------------------------------------------------------
constexpr UINT EN_CHANGE = 0x0300;  // notification code, high word of lParam
constexpr UINT EM_LIMITTEXT = 0x0415;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr UINT BN_CLICKED = 0x0000;  // notification code of a push button

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = DLGPROC;

constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_TYPEMASK = 0x000F;  // the bits of a static's style that give its kind
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_TYPEMASK = 0x000F;  // the bits of a button's style that give its kind

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE inst);
void FreeProcInstance(FARPROC proc);
int DialogBox(HINSTANCE inst, const char* template_name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dlg, int result);
void SetDlgItemText(HWND dlg, int id, const char* text);
int GetDlgItemText(HWND dlg, int id, char* text, int size);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND dlg, int id);
BOOL EnableWindow(HWND hwnd, BOOL enable);

// ---- message boxes, sound, icons ------------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONINFORMATION = 0x0040;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
void MessageBeep(UINT type);

HICON LoadIcon(HINSTANCE inst, const char* name);
BOOL DestroyIcon(HICON icon);
