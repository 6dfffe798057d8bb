// The window services: window class and main window, message queue and loop, repaint,
// accelerators, menus, dialog boxes, message boxes, captions, system metrics and icons.
// A back end (headless for tests, or the desktop) realises what a person sees and does;
// the program calls only these services.
#pragma once
#include <cstdint>
#include <span>

#include "platform/cursor.h"
#include "platform/types.h"

// ---- messages ------------------------------------------------------------------------------
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_USER = 0x0400;

constexpr UINT EN_CHANGE = 0x0300;       // notification code, high word of lParam
constexpr UINT EM_LIMITTEXT = 0x0415;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr UINT BN_CLICKED = 0x0000;      // notification code of a push button

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = DLGPROC;

// ---- window class and window -----------------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = int16_t(0x8000);
constexpr int SW_SHOWNORMAL = 1;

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
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE inst, void* param);
BOOL ShowWindow(HWND hwnd, int cmd_show);
void UpdateWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
void SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* text, int size);

// ---- messages and repaint --------------------------------------------------------------------
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// lParam is 32 bits wide, too narrow for a pointer: a text sent with WM_SETTEXT travels as a
// small number that stands for it. The text must outlive the message (a static buffer does).
LPARAM text_param(const char* text);
const char* param_text(LPARAM lParam);  // null for a number that stands for no text

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = 0;
  RECT rcPaint{};
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);  // erases with the class brush first
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- accelerators ----------------------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;     // Alt
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F7 = 0x76;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// The state of a key when the message being handled was queued: negative while it is down.
int GetKeyState(int vk);

HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

// ---- menus -----------------------------------------------------------------------------------
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU GetMenu(HWND hwnd);
// Each addresses an item by its command identifier in any popup; no such item: nothing.
// Return the item's previous state, or -1 when there is no such item.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT id, UINT flags);

// ---- dialogs ---------------------------------------------------------------------------------
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE inst);
void FreeProcInstance(FARPROC proc);
int DialogBox(HINSTANCE inst, const char* template_name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dlg, int result);
void SetDlgItemText(HWND dlg, int id, const char* text);
int GetDlgItemText(HWND dlg, int id, char* text, int size);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND dlg, int id);
BOOL EnableWindow(HWND hwnd, BOOL enable);

// ---- message boxes, sound, metrics, icons ----------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONINFORMATION = 0x0040;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
void MessageBeep(UINT type);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
int GetSystemMetrics(int index);

HICON LoadIcon(HINSTANCE inst, const char* name);
BOOL DestroyIcon(HICON icon);

// ---- resources, as data ------------------------------------------------------------------------
// The program's resources are tables of these; the program registers them at start and the
// services find them by name or number. All texts are code page 1251.
namespace res {

enum class MenuKind { popup, item, separator };
// One line of a menu: depth 0 is the menu bar, depth 1 a popup's items, and so on;
// a popup's items follow it with depth one greater.
struct MenuLine {
  int depth;
  MenuKind kind;
  const char* text;
  int id;       // command identifier of an item
  UINT flags;   // MF_CHECKED, MF_GRAYED | MF_DISABLED at start
};
struct Menu {
  const char* name;
  std::span<const MenuLine> lines;
};

struct Accelerators {
  const char* name;
  std::span<const ACCEL> entries;
};

struct DialogControl {
  const char* class_name;  // "BUTTON", "EDIT" or "STATIC"
  const char* text;        // for an SS_ICON static, the icon's name
  int id;                  // -1: none
  DWORD style;
  int x, y, cx, cy;        // dialog units
};
struct Dialog {
  int id;
  DWORD style;
  int x, y, cx, cy;        // dialog units
  const char* caption;
  const char* font;
  int point_size;
  std::span<const DialogControl> controls;
};

// An icon: rows of characters '0'..'9', 'a'..'f', each a colour of the palette.
struct Icon {
  const char* name;
  int width, height;
  COLORREF palette[16];
  std::span<const char* const> rows;
};

struct Resources {
  std::span<const Menu> menus;
  std::span<const Accelerators> accelerators;
  std::span<const Dialog> dialogs;
  std::span<const Icon> icons;
};

void register_resources(const Resources& r);

}  // namespace res
