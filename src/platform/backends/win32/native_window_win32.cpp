// The main window on the Win32 API: its class and icon, the menu bar, the client area
// painted from a copy of the framebuffer with SetDIBitsToDevice, keys, the mouse, resizing,
// dropped files, the cursor, and the loop that takes the system's messages.
// <windows.h> first: the others build on it.
#include <windows.h>

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/backends/win32/native.h"
#include "platform/backends/win32/native_common.h"

namespace native {
namespace {

// Keeps the program's windows in one map from its own keys to native handles and turns system
// messages into calls on the callbacks handed to start. That call also registers the window class,
// so it must come before create_window. Input flows from wait, which empties the message queue,
// through window_proc, which finds the window by its handle and passes the event on under its key.
// Pictures flow the other way: present stores a converted copy and forces a paint from it. The
// map, the callbacks and the current cursor are shared by the whole file.
constexpr wchar_t kClass[] = L"RoRezivi";
constexpr COLORREF kGrey = RGB(128, 128, 128);
// The modifier bits of backend.h.
constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4;

struct Window {
  HWND hwnd = nullptr;
  HMENU menu = nullptr;
  HICON icon = nullptr;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, the last picture presented
  int width = 0, height = 0;
  // The client size the program last knew; report_size stays silent while it is unchanged.
  int reported_width = -1, reported_height = -1;
};

Events events;
std::map<Key, std::unique_ptr<Window>> windows;
HCURSOR cursor = nullptr;

// Gives 0 for a handle that is not in the map, which callers take as "not ours", so no window may
// be filed under key 0.
Key key_of(HWND hwnd) {
  for (const auto& [key, w] : windows)
    if (w->hwnd == hwnd) return key;
  return 0;
}

Window* find(Key key) {
  auto it = windows.find(key);
  return it == windows.end() ? nullptr : it->second.get();
}

// For key messages, which carry no modifier bits. GetKeyState is negative while a key is down, so
// Ctrl with Alt gives 2 | 4 = 6.
unsigned modifiers_now() {
  unsigned m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) m |= kCtrl;
  if (GetKeyState(VK_MENU) < 0) m |= kAlt;
  return m;
}

unsigned modifiers_of(WPARAM wp) {
  unsigned m = 0;
  if (wp & MK_SHIFT) m |= kShift;
  if (wp & MK_CONTROL) m |= kCtrl;
  // Mouse messages carry Shift and Ctrl in wp but not Alt, so Alt is asked for separately.
  if (GetKeyState(VK_MENU) < 0) m |= kAlt;
  return m;
}

void paint(Window& w) {
  PAINTSTRUCT ps;
  // BeginPaint also marks the area as painted; without it the system would keep sending WM_PAINT.
  HDC dc = BeginPaint(w.hwnd, &ps);
  RECT client;
  GetClientRect(w.hwnd, &client);
  const int fw = std::min<int>(w.width, client.right), fh = std::min<int>(w.height, client.bottom);
  if (fw > 0 && fh > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w.width;
    info.bmiHeader.biHeight = -w.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(fw), DWORD(fh), 0, 0, 0, UINT(w.height), w.pixels.data(),
                      &info, DIB_RGB_COLORS);
  }
  // Until the program has painted at a new size, what the picture does not cover is grey.
  HBRUSH grey = CreateSolidBrush(kGrey);
  // The two strips do not overlap: a 640x480 picture in an 800x600 client leaves x 640..800 at
  // full height, and y 480..600 below the picture only. Before the first picture fw is 0 and the
  // right strip is the whole client area.
  const RECT right{std::max(fw, 0), 0, client.right, client.bottom};
  const RECT below{0, std::max(fh, 0), std::max(fw, 0), client.bottom};
  if (right.left < right.right) FillRect(dc, &right, grey);
  if (below.top < below.bottom) FillRect(dc, &below, grey);
  DeleteObject(grey);
  EndPaint(w.hwnd, &ps);
}

void report_size(Key key, Window& w) {
  RECT r;
  // A minimized window has no useful client size, so the last reported one stands.
  if (IsIconic(w.hwnd) || !GetClientRect(w.hwnd, &r)) return;
  if (r.right == w.reported_width && r.bottom == w.reported_height) return;
  // Stored before the callback, so a size message arriving during it does not report the same size
  // again.
  w.reported_width = r.right;
  w.reported_height = r.bottom;
  events.resized(key, r.right, r.bottom);
}

void dropped(Key key, HDROP drop) {
  std::vector<std::string> paths;
  const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    // With no buffer the call gives the length without its terminator: a 10-character name needs
    // 11 places, and the resize then trims it back to 10.
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), UINT(name.size())));
    // The program looks only for '/' between names.
    paths.push_back(slashed(narrow(name)));
  }
  DragFinish(drop);
  if (!paths.empty()) events.dropped(key, std::move(paths));
}

// Branches that call the program do so as their last use of the window's record, so a callback may
// destroy the window. Keep that order when adding a case.
LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  const Key key = key_of(hwnd);
  Window* w = find(key);
  // Also taken during creation, before the handle is stored, and during destruction, after the
  // entry is erased; the program hears of neither.
  if (!w) return DefWindowProcW(hwnd, message, wp, lp);
  switch (message) {
    case WM_PAINT: paint(*w); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers the whole client area
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) report_size(key, *w);
      return 0;
    // Returning 0 keeps the default handling from destroying the window; the program decides
    // whether it closes.
    case WM_CLOSE: events.close(key); return 0;
    case WM_COMMAND:
      // Both are zero only for a menu choice: an accelerator has 1 in the high word, and a control
      // sends its handle in lp.
      if (HIWORD(wp) == 0 && lp == 0) events.command(key, LOWORD(wp));
      return 0;
    case WM_KEYDOWN: events.key(key, unsigned(wp), modifiers_now()); return 0;
    case WM_SYSKEYDOWN:
      // Alt with a letter opens a popup by its mnemonic and Alt+F4 closes, as the system
      // does; F10 and the program's other keys go to the program.
      if ((GetKeyState(VK_MENU) < 0 && ((wp >= 'A' && wp <= 'Z') || wp == VK_F4)) || wp == VK_MENU)
        break;
      events.key(key, unsigned(wp), modifiers_now());
      return 0;
    case WM_SYSCHAR:
      // Alt with a letter must reach the default handling here too, since that is where the
      // mnemonic opens its menu.
      if (GetKeyState(VK_MENU) < 0) break;
      return 0;  // no beep for F10
    case WM_MOUSEWHEEL: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // Wheel messages give screen coordinates, unlike the button and move messages, which are
      // already relative to the client area.
      ScreenToClient(hwnd, &p);
      events.wheel(key, p.x, p.y, GET_WHEEL_DELTA_WPARAM(wp),
                   modifiers_of(GET_KEYSTATE_WPARAM(wp)));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // Capture keeps moves and the release coming when a drag leaves the window; coordinates may
      // then be negative, which GET_X_LPARAM preserves.
      if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
      else ReleaseCapture();
      events.button(key, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), message == WM_LBUTTONDOWN,
                    modifiers_of(wp));
      return 0;
    case WM_MOUSEMOVE:
      events.move(key, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_LBUTTON) != 0,
                  modifiers_of(wp));
      return 0;
    case WM_SETCURSOR:
      // Borders and caption fall through to the default, which shows the sizing arrows there.
      if (LOWORD(lp) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
      }
      break;
    case WM_DROPFILES: dropped(key, reinterpret_cast<HDROP>(wp)); return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

// The window's size for a client area of the size given, with its frame, caption and menu.
SIZE outer_size(int cw, int ch, bool menu) {
  RECT r{0, 0, cw, ch};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, menu, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

// Builds a 32-bit icon with alpha, top row first; 0x00336699 becomes 0xFF336699, and a pixel
// marked clear becomes 0. The pixel list must not be longer than width times height. The caller
// owns the result, which is null for an empty size or when the bitmap cannot be made.
HICON make_icon(const IconPixels& icon) {
  if (icon.width <= 0 || icon.height <= 0) return nullptr;
  BITMAPV5HEADER h{};
  h.bV5Size = sizeof h;
  h.bV5Width = icon.width;
  h.bV5Height = -icon.height;
  h.bV5Planes = 1;
  h.bV5BitCount = 32;
  h.bV5Compression = BI_BITFIELDS;
  h.bV5RedMask = 0x00FF0000;
  h.bV5GreenMask = 0x0000FF00;
  h.bV5BlueMask = 0x000000FF;
  h.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < icon.rgb.size(); ++i)
    out[i] = (i < icon.clear.size() && icon.clear[i]) ? 0 : (0xFF000000u | icon.rgb[i]);
  HBITMAP mask = CreateBitmap(icon.width, icon.height, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON made = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are released here.
  DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

std::string slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

HWND window_handle(Key window) {
  Window* w = find(window);
  return w ? w->hwnd : nullptr;
}

const Events& the_events() { return events; }

bool start(Events e) {
  events = std::move(e);
  cursor = LoadCursorA(nullptr, IDC_ARROW);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A change of size repaints the whole client area, since the grey strips move with its edges.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = nullptr;  // WM_SETCURSOR sets the arrow or the hourglass
  wc.lpszClassName = kClass;
  return RegisterClassExW(&wc) != 0;
}

int system_metric(int index) {
  // The platform's indices are the system's own.
  return GetSystemMetrics(index);
}

void create_window(Key window, const std::string& caption, int cw, int ch, const IconPixels& icon) {
  auto w = std::make_unique<Window>();
  // Room for the menu bar is counted now, although set_menu attaches it later.
  const SIZE outer = outer_size(cw, ch, true);
  // Centred on the work area.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // On a work area 1920 wide from 0, an outer width of 816 gives x = 552. A window larger than the
  // area starts at its top left corner, keeping the caption in reach.
  const int x = work.left + std::max<int>(0, (work.right - work.left - outer.cx) / 2);
  const int y = work.top + std::max<int>(0, (work.bottom - work.top - outer.cy) / 2);
  Window* raw = w.get();
  // The size asked for is the size the program knows: only a change is reported.
  raw->reported_width = cw;
  raw->reported_height = ch;
  windows[window] = std::move(w);
  raw->hwnd =
      CreateWindowExW(WS_EX_ACCEPTFILES, kClass, wide(caption).c_str(), WS_OVERLAPPEDWINDOW, x, y,
                      outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  raw->icon = make_icon(icon);
  if (raw->icon) {
    SendMessageW(raw->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(raw->icon));
    SendMessageW(raw->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(raw->icon));
  }
  DragAcceptFiles(raw->hwnd, TRUE);
}

void show_window(Key window, int cmd_show, int* cw, int* ch) {
  Window* w = find(window);
  if (!w) return;
  ShowWindow(w->hwnd, cmd_show);
  UpdateWindow(w->hwnd);
  RECT r{};
  GetClientRect(w->hwnd, &r);
  *cw = r.right;
  *ch = r.bottom;
}

void destroy_window(Key window) {
  auto it = windows.find(window);
  if (it == windows.end()) return;
  std::unique_ptr<Window> w = std::move(it->second);
  // The entry goes first, so messages sent by DestroyWindow find no window; the local pointer
  // keeps the handles for the cleanup.
  windows.erase(it);
  DestroyWindow(w->hwnd);
  if (w->menu) DestroyMenu(w->menu);
  if (w->icon) DestroyIcon(w->icon);
}

void set_caption(Key window, const std::string& caption) {
  if (Window* w = find(window)) SetWindowTextW(w->hwnd, wide(caption).c_str());
}

void set_menu(Key window, const std::vector<MenuEntry>& entries) {
  Window* w = find(window);
  if (!w) return;
  HMENU bar = CreateMenu();
  // The innermost open menu is last. A popup is attached to its parent when it begins, and its end
  // returns to that parent; a surplus end is ignored, so the bar stays at the bottom.
  std::vector<HMENU> open{bar};
  for (const MenuEntry& e : entries) {
    HMENU into = open.back();
    UINT flags =
        (e.checked ? MF_CHECKED : 0) | (e.grayed ? MF_GRAYED : 0) | (e.disabled ? MF_DISABLED : 0);
    switch (e.kind) {
      case MenuEntry::popup: {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(into, MF_POPUP | MF_STRING | flags, reinterpret_cast<UINT_PTR>(popup),
                    wide(e.text).c_str());
        open.push_back(popup);
        break;
      }
      case MenuEntry::item:
        AppendMenuW(into, MF_STRING | flags, UINT_PTR(e.id), wide(e.text).c_str());
        break;
      case MenuEntry::separator: AppendMenuW(into, MF_SEPARATOR, 0, nullptr); break;
      case MenuEntry::end_of_popup:
        if (open.size() > 1) open.pop_back();
        break;
    }
  }
  SetMenu(w->hwnd, bar);
  // SetMenu does not free the menu it replaces, so the old one is destroyed once the window has
  // let go of it.
  if (w->menu) DestroyMenu(w->menu);
  w->menu = bar;
  DrawMenuBar(w->hwnd);
}

// Expects three bytes a pixel, red first, with no padding between rows: 0x12, 0x34, 0x56 become
// 0x00123456. The copy lets later repaints work without the caller's buffer, and UpdateWindow
// paints before this returns.
void present(Key window, const uint8_t* rgb, int width, int height) {
  Window* w = find(window);
  if (!w) return;
  w->pixels.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < w->pixels.size(); ++i)
    w->pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  w->width = width;
  w->height = height;
  InvalidateRect(w->hwnd, nullptr, FALSE);
  UpdateWindow(w->hwnd);
}

bool client_origin(Key window, int* x, int* y) {
  Window* w = find(window);
  POINT p{0, 0};
  if (!w || !ClientToScreen(w->hwnd, &p)) return false;
  *x = p.x;
  *y = p.y;
  return true;
}

void set_wait_cursor(bool wait) {
  cursor = LoadCursorA(nullptr, wait ? IDC_WAIT : IDC_ARROW);
  POINT p;
  if (GetCursorPos(&p)) {
    HWND under = WindowFromPoint(p);
    // The system asks for a cursor only when the mouse moves, so it is changed at once if the
    // pointer is over one of our windows.
    if (key_of(under)) SetCursor(cursor);
  }
}

void beep(bool error) { MessageBeep(error ? MB_ICONHAND : MB_OK); }

// True means that reported() held or the time ran out; false means a quit message, or no windows
// with an unlimited wait. A negative timeout is unlimited, and zero handles what is queued and
// returns.
bool wait(int timeout_ms, const std::function<bool()>& reported) {
  const ULONGLONG end = GetTickCount64() + ULONGLONG(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      if (dialog_message(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (reported()) return true;
    if (windows.empty() && timeout_ms < 0) {
      // Nothing of ours on the screen to take input from: the services go on after a while.
      MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      return false;
    }
    DWORD left = INFINITE;
    if (timeout_ms >= 0) {
      const ULONGLONG now = GetTickCount64();
      if (now >= end) return true;
      // Recomputed on each round: of 100 ms, a message after 30 leaves 70, so steady input cannot
      // stretch the wait.
      left = DWORD(end - now);
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace native
