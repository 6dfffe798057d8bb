// The message loop: messages, the queue and the loops that empty it, sending and posting,
// key state and accelerators.
#pragma once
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
constexpr UINT WM_TIMER = 0x0113;
// The mouse in the client area: lParam holds the point in client pixels, x in the low word
// and y in the high word, each signed; wParam the MK_ flags of the buttons and keys held.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// The wheel turned over the client area: wParam is the signed turn, WHEEL_DELTA a notch,
// positive away from the person; lParam the point as above; the keys held by GetKeyState.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr int WHEEL_DELTA = 120;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr UINT WM_USER = 0x0400;

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- the queue -------------------------------------------------------------------------------
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);

// The signed point of a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM lParam) { return low16(LOWORD(DWORD(lParam))); }
constexpr int GET_Y_LPARAM(LPARAM lParam) { return low16(HIWORD(DWORD(lParam))); }

// lParam is 32 bits wide, too narrow for a pointer: a text sent with WM_SETTEXT travels as a
// small number that stands for it. The text must outlive the message (a static buffer does).
LPARAM text_param(const char* text);
const char* param_text(LPARAM lParam);  // null for a number that stands for no text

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
constexpr WORD VK_MENU = 0x12;  // Alt
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;  // Page Up
constexpr WORD VK_NEXT = 0x22;   // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_ADD = 0x6B;       // + of the numeric keypad
constexpr WORD VK_SUBTRACT = 0x6D;  // - of the numeric keypad
constexpr WORD VK_OEM_PLUS = 0xBB;  // the = and + key
constexpr WORD VK_OEM_MINUS = 0xBD;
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
