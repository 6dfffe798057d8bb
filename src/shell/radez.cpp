// The program's main module: entry, main window and its message handling.
#include "shell/radez.h"

#include <cstdio>
#include <cstring>

#include "picture/open.h"
#include "picture/picture.h"
#include "platform/bounded.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "render/drawlines.h"
#include "resources/resources.h"
#include "shell/browse.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell/zoom.h"

HINSTANCE   hInst = 0;
HWND        hWnd = 0;
HACCEL      hAccTable = 0;
HDC         hdc = 0;
HICON       rorezivi_icon = 0;
char        szClassName[14] = "RoReziviClass";
char        win_title[100] = "RoRezivi";
char        cmd_line[129] = "";
const char* cmd_line_whole = nullptr;
int16_t     aspx = 0, aspy = 0;
int16_t     cxClient = 0, cyClient = 0;

char t[129] = "";

namespace {

void reset_main_window() {
  hInst = 0;
  hWnd = 0;
  hAccTable = 0;
  hdc = 0;
  rorezivi_icon = 0;
  std::memset(szClassName, 0, sizeof szClassName);
  std::strcpy(szClassName, "RoReziviClass");
  std::memset(win_title, 0, sizeof win_title);
  std::strcpy(win_title, "RoRezivi");
  std::memset(cmd_line, 0, sizeof cmd_line);
  cmd_line_whole = nullptr;
  std::memset(t, 0, sizeof t);
  aspx = aspy = 0;
  cxClient = cyClient = 0;
}

}  // namespace

void reset_program() {
  reset_main_window();
  reset_settings();
  reset_dialogs();
  reset_openers();
  reset_picture();
  reset_picture_area();
  reset_zoom();
  reset_browsing();
}

void read_display_aspect() {
  hdc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  aspx = low16(GetDeviceCaps(hdc, ASPECTX));
  aspy = low16(GetDeviceCaps(hdc, ASPECTY));
  DeleteDC(hdc);
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* lpCmdLine, int nCmdShow) {
  MSG msg;

  register_program_resources();
  if (!hPrevInstance) {
    if (!InitApplication(hInstance)) return 0;
  }
  // A longer command line is cut at what cmd_line holds; the whole of it stays at hand
  // while the window is made, so that a name cut short is never opened as another file.
  format_cut(cmd_line, "%s", lpCmdLine != nullptr ? lpCmdLine : "");
  cmd_line_whole = lpCmdLine;
  const int made = InitInstance(hInstance, nCmdShow);
  cmd_line_whole = nullptr;
  if (!made) return 0;

  while (GetMessage(&msg, 0, 0, 0)) {
    if (!TranslateAccelerator(hWnd, hAccTable, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return msg.wParam;
}

int InitApplication(HINSTANCE hInstance) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  rorezivi_icon = LoadIcon(hInstance, "DoDudiZeza");
  wc.hIcon = rorezivi_icon;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = class_background();
  wc.lpszMenuName = "APP_MENU";
  wc.lpszClassName = szClassName;
  return RegisterClass(&wc) ? 1 : 0;
}

int InitInstance(HINSTANCE hInstance, int nCmdShow) {
  int width, height;

  hInst = hInstance;
  if (GetSystemMetrics(SM_CYFULLSCREEN) >= 475) {
    width = 640;
    height = 480;
  } else {
    width = 320;
    height = 240;
  }
  hAccTable = LoadAccelerators(hInst, "ZaDazivoZoz");

  // The frame on both sides, the caption and one menu line around the client area.
  width += 2 * GetSystemMetrics(SM_CXFRAME);
  height += 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
            GetSystemMetrics(SM_CYMENU);
  hWnd = CreateWindow(szClassName, win_title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      width, height, 0, 0, hInst, nullptr);
  if (!hWnd) return 0;

  ShowWindow(hWnd, nCmdShow);
  UpdateWindow(hWnd);
  return 1;
}

namespace {

// Splits an option word off the command line and opens the file it names. hWnd is
// still 0 here, so the caption is given to the new window directly. The split is made on
// the whole command line WinMain was given (cmd_line alone when the window is made without
// it): a name that cmd_line cannot hold whole is refused with the message for a file that
// cannot be read, naming the whole name, rather than opened cut short.
void take_command_line(HWND hwnd) {
  const char* line = cmd_line_whole != nullptr ? cmd_line_whole : cmd_line;
  if (line[0] == 0) return;

  const char* name = line;
  size_t      length = std::strlen(line);
  const char* blank = std::strchr(line, ' ');
  if (blank != nullptr) {
    if (line[0] == '-') {
      // "-option name": the name is everything after the first blank.
      name = blank + 1;
      length = std::strlen(name);
    } else {
      // "name word": the name is everything before it.
      length = size_t(blank - line);
    }
    PostMessage(hwnd, WM_COMMAND, IDM_PRESET, 0);
  }

  if (length >= sizeof cmd_line) {
    refuse_cmd_line_name(name, length);
    return;
  }
  std::memcpy(t, name, length);
  t[length] = 0;
  format_cut(cmd_line, "%s", t);

  if (open_cmd_line_file()) {
    InvalidateRect(hwnd, nullptr, 1);
    SendMessage(hwnd, WM_SETTEXT, 0, text_param(win_title));
  }
  follow_shown_file(hwnd);
}

}  // namespace

HGDIOBJ class_background() { return GetStockObject(GRAY_BRUSH); }

void paint_client(HDC dc) {
  work_rastr();
  SetMapMode(dc, MM_TEXT);
  DrawLines(dc);
}

LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PAINTSTRUCT ps;

  switch (msg) {
    case WM_CREATE:
      read_display_aspect();
      if (aspx != aspy) DeleteMenu(GetMenu(hwnd), IDM_RASTER, MF_BYCOMMAND);
      DragAcceptFiles(hwnd, 1);
      take_command_line(hwnd);
      return 0;

    case WM_SIZE:
      cxClient = low16(LOWORD(DWORD(lParam)));
      cyClient = low16(HIWORD(DWORD(lParam)));
      return 0;

    case WM_PAINT:
      hdc = BeginPaint(hwnd, &ps);
      paint_client(hdc);
      EndPaint(hwnd, &ps);
      return 0;

    case WM_COMMAND: return do_command(hwnd, wParam);

    case WM_DROPFILES:
      // A file dropped on the window is opened as the open command opens a chosen one.
      dropzo(HDROP(wParam));
      follow_shown_file(hwnd);
      InvalidateRect(hwnd, nullptr, 1);
      return 0;

    // Keys and mouse actions beside the accelerators: the folder's pictures, the zoom.
    case WM_KEYDOWN:
      if (browse_key(hwnd, wParam) || zoom_key(hwnd, wParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);

    case WM_MOUSEWHEEL:
      if (zoom_wheel(hwnd, wParam, lParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: zoom_mouse(hwnd, msg, wParam, lParam); return 0;

    // The shown file was written: read again once the writes have settled.
    case WM_FILECHANGE: shown_file_changed(hwnd, wParam); return 0;

    case WM_TIMER:
      if (wParam == ID_SETTLE) shown_file_settled(hwnd);
      return 0;

    case WM_DESTROY:
      DestroyIcon(rorezivi_icon);
      PostQuitMessage(0);
      return 0;

    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
