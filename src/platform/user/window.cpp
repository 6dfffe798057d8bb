// Windows and paint: classes, top-level windows, captions, repaint and the client
// framebuffer, and the window system's metrics.
#include <algorithm>
#include <cstring>

#include "platform/user/menu.h"
#include "platform/user/user_internal.h"
#include "platform/user/window.h"

namespace win {
namespace {

// Holds a side of the client area between 0 and kMaxClientSide: -5 becomes 0 and 20000 becomes
// 16384. CreateWindow and resize both pass their sizes through it before they allocate a
// framebuffer, so a side also fits the WORD that WM_SIZE carries it in.
int clamp_side(int v) { return std::clamp(v, 0, kMaxClientSide); }

// Gives white when there is no usable brush, so a new framebuffer has a colour to start from. *ok
// tells BeginPaint whether there is a real brush to erase with.
COLORREF brush_colour(HBRUSH brush, bool* ok) {
  gdi::Brush b;
  *ok = brush != 0 && gdi::get_brush(brush, &b);
  return *ok ? b.colour : RGB(255, 255, 255);
}

WindowView view_of(HWND hwnd, const TopWindow& w) {
  WindowView v;
  v.hwnd = hwnd;
  v.caption = w.text;
  v.style = w.style;
  v.client_width = w.client ? w.client->width() : 0;
  v.client_height = w.client ? w.client->height() : 0;
  v.menu = w.menu;
  v.icon = w.icon;
  return v;
}

// Only marks the window; the painting happens later, through deliver_paint. A request to erase
// sticks until BeginPaint clears it: erase true followed by erase false still erases.
void invalidate(HWND hwnd, bool erase) {
  TopWindow* w = find_window(hwnd);
  if (!w) return;
  w->invalid = true;
  w->erase = w->erase || erase;
}

// A caption set: a top-level window's here; a dialog's or a control's by its own procedure.
void set_caption(HWND hwnd, const char* text) {
  std::string t = text ? text : "";
  if (TopWindow* w = find_window(hwnd)) {
    w->text = t;
    the_backend().set_caption(hwnd, t);
  } else if (is_window(hwnd)) {
    SendMessage(hwnd, kSetOwnText, 0, text_param(text ? text : ""));
  }
}

}  // namespace

bool window_view(HWND hwnd, WindowView* out) {
  win::TopWindow* w = win::find_window(hwnd);
  if (!w) return false;
  if (out) *out = view_of(hwnd, *w);
  return true;
}

// The window owns the framebuffer. A resize replaces it and destruction frees it, so the pointer
// must not be kept while messages or input are handled.
const gdi::Framebuffer* client_framebuffer(HWND hwnd) {
  win::TopWindow* w = win::find_window(hwnd);
  return w ? w->client.get() : nullptr;
}

// The list holds plain pointers that every BeginPaint reads, so a device must be removed before it
// is destroyed. Null and a device already listed are ignored.
void add_paint_device(gdi::Device* device) {
  auto& v = state().paint_devices;
  if (device && std::find(v.begin(), v.end(), device) == v.end()) v.push_back(device);
}

void remove_paint_device(gdi::Device* device) {
  auto& v = state().paint_devices;
  v.erase(std::remove(v.begin(), v.end(), device), v.end());
}

namespace input {

void resize(HWND hwnd, int client_width, int client_height) {
  // The action runs later, from the input queue, so the window is looked up then and may be gone
  // by that time.
  queue_input([=] {
    win::TopWindow* w = win::find_window(hwnd);
    if (!w) return;
    int nw = clamp_side(client_width), nh = clamp_side(client_height);
    int ow = w->client->width(), oh = w->client->height();
    if (nw == ow && nh == oh) return;
    bool ok;
    auto fresh = std::make_unique<gdi::Framebuffer>(nw, nh, brush_colour(w->brush, &ok));
    // Keeps the part both sizes share and leaves the rest in the brush colour: going from 300x200
    // to 400x150 copies 300x150 pixels.
    for (int y = 0; y < std::min(oh, nh); ++y)
      for (int x = 0; x < std::min(ow, nw); ++x) fresh->set_pixel(x, y, w->client->pixel(x, y));
    w->client = std::move(fresh);
    // Growth always asks for a repaint, as it uncovers new area. Shrinking does so only if the
    // class style names the direction that changed.
    bool redraw = ((w->class_style & CS_HREDRAW) && nw != ow) ||
                  ((w->class_style & CS_VREDRAW) && nh != oh) || nw > ow || nh > oh;
    if (redraw) invalidate(hwnd, true);
    // Sent last, once the new framebuffer is in place, so the procedure sees the new size. It may
    // destroy the window, so w is not used after this.
    SendMessage(hwnd, WM_SIZE, 0, LPARAM(MAKELONG(WORD(nw), WORD(nh))));
  });
}

void expose(HWND hwnd) {
  queue_input([=] { invalidate(hwnd, true); });
}

}  // namespace input
}  // namespace win

using win::state;

// ---- window class and window -----------------------------------------------------------------

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !wc->lpszClassName[0]) return 0;
  std::string key = win::upper(wc->lpszClassName);
  // Names are compared in upper case, and a second registration of a name is refused, leaving the
  // first as it was.
  if (state().classes.count(key)) return 0;
  win::WindowClass c{*wc, wc->lpszClassName,
                     wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName) ? wc->lpszMenuName : ""};
  // The names now live in the record's own strings. The copied pointers are cleared because the
  // caller's text need not outlive this call.
  c.wc.lpszClassName = nullptr;
  c.wc.lpszMenuName = nullptr;
  state().classes.emplace(key, std::move(c));
  return 1;
}

HWND CreateWindow(const char* class_name, const char* title, DWORD style, int, int, int width,
                  int height, HWND, HMENU menu, HINSTANCE, void*) {
  if (!class_name || IS_INTRESOURCE(class_name)) return 0;
  auto cls = state().classes.find(win::upper(class_name));
  if (cls == state().classes.end()) return 0;
  const win::WindowClass& wc = cls->second;

  win::TopWindow w;
  w.text = title ? title : "";
  w.style = style;
  w.proc = wc.wc.lpfnWndProc;
  w.class_style = wc.wc.style;
  w.brush = wc.wc.hbrBackground;
  w.icon = wc.wc.hIcon;
  // The class menu serves only when the caller passes none. own_menu then makes DestroyWindow
  // destroy it; a menu the caller passed is left alone there.
  if (menu == 0 && !wc.menu_name.empty()) {
    for (const auto& m : win::resources().menus)
      if (win::same_name(m.name, wc.menu_name.c_str())) {
        menu = win::create_menu(m);
        w.own_menu = menu != 0;
        break;
      }
  }
  w.menu = menu;

  // The client area is what the frame, the caption and the menu line leave of the outer size.
  int cw = 640, ch = 480;
  // The width alone decides on the default size. Otherwise, with metrics of say 4 for each frame
  // side and 19 each for caption and menu, an outer 300x200 leaves 300 - 8 = 292 by 200 - 8 - 19 -
  // 19 = 154.
  if (width != CW_USEDEFAULT) {
    cw = width;
    ch = height;
    if (style & WS_THICKFRAME) {
      cw -= 2 * GetSystemMetrics(SM_CXFRAME);
      ch -= 2 * GetSystemMetrics(SM_CYFRAME);
    }
    // WS_CAPTION has two bits, one of them WS_BORDER, so both must be set: a border alone takes no
    // caption height.
    if ((style & WS_CAPTION) == WS_CAPTION) ch -= GetSystemMetrics(SM_CYCAPTION);
    if (menu) ch -= GetSystemMetrics(SM_CYMENU);
  }
  bool ok;
  w.client = std::make_unique<gdi::Framebuffer>(win::clamp_side(cw), win::clamp_side(ch),
                                                win::brush_colour(w.brush, &ok));
  w.invalid = true;
  w.erase = true;

  HWND hwnd = win::new_hwnd();
  // The record is stored and the back end told before WM_CREATE is sent, so the procedure can
  // already use the handle.
  win::TopWindow& placed = state().windows.emplace(hwnd, std::move(w)).first->second;
  if (placed.menu) win::set_window_menu(hwnd, placed.menu);
  win::the_backend().create_window(win::view_of(hwnd, placed));

  if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The procedure may have destroyed the window during WM_CREATE, so the record is looked up
  // afresh, and once more after WM_SIZE.
  win::TopWindow* created = win::find_window(hwnd);
  if (!created) return 0;
  SendMessage(hwnd, WM_SIZE, 0,
              LPARAM(MAKELONG(WORD(created->client->width()), WORD(created->client->height()))));
  return win::find_window(hwnd) ? hwnd : 0;
}

BOOL ShowWindow(HWND hwnd, int cmd_show) {
  win::TopWindow* w = win::find_window(hwnd);
  if (!w) return 0;
  BOOL was = w->visible;
  if (!w->visible) {
    w->visible = true;
    win::invalidate(hwnd, true);
  }
  win::the_backend().show_window(hwnd, cmd_show);
  return was;
}

// Paints at once instead of waiting for the message loop; a hidden or valid window is left alone.
void UpdateWindow(HWND hwnd) {
  win::TopWindow* w = win::find_window(hwnd);
  if (w && w->visible && w->invalid) win::deliver_paint(hwnd);
}

BOOL DestroyWindow(HWND hwnd) {
  win::TopWindow* w = win::find_window(hwnd);
  if (!w || w->destroying) return 0;
  // Stops a second DestroyWindow, called while WM_DESTROY is handled, from running the teardown
  // again.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  win::the_backend().destroy_window(hwnd);
  w = win::find_window(hwnd);
  if (w) {
    // The menu is detached before it is destroyed, and the record goes last because it holds the
    // menu's handle.
    win::forget_window_menu(hwnd);
    if (w->own_menu) win::destroy_menu(w->menu);
    state().windows.erase(hwnd);
  }
  return 1;
}

// A top-level window gets WM_SETTEXT, so its procedure can act on the new caption first;
// DefWindowProc then stores it through set_caption. Calling SetWindowText from there would send
// the message again without end.
void SetWindowText(HWND hwnd, const char* text) {
  if (win::find_window(hwnd)) SendMessage(hwnd, WM_SETTEXT, 0, text_param(text ? text : ""));
  else win::set_caption(hwnd, text);
}

int GetWindowText(HWND hwnd, char* text, int size) {
  if (!text || size <= 0) return 0;
  const std::string* t = nullptr;
  if (const win::TopWindow* w = win::find_window(hwnd)) t = &w->text;
  else if (const win::ModalDialog* d = win::find_dialog(hwnd)) t = &d->view.caption;
  else if (const win::ControlView* c = win::find_control(hwnd)) t = &c->text;
  // One byte is kept for the closing zero: "Hello" with size 5 gives "Hell" and returns 4. An
  // unknown handle gives an empty string and 0.
  size_t n = t ? std::min(t->size(), size_t(size - 1)) : 0;
  if (n) std::memcpy(text, t->data(), n);
  text[n] = 0;
  return int(n);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
      const char* t = param_text(lParam);
      if (!t) return 0;
      win::set_caption(hwnd, t);
      return 1;
    }
    // An empty paint still clears the invalid mark; without it the window would go on asking to be
    // painted.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return 0;
  }
}

void InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
  // Every paint here redraws the whole client area, so any rectangle counts as all of it.
  win::invalidate(hwnd, erase != 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  win::TopWindow* w = win::find_window(hwnd);
  if (!w || !ps) return 0;
  ++w->paints_begun;
  bool brush_ok = false;
  COLORREF colour = win::brush_colour(w->brush, &brush_ok);
  bool erased = false;
  if (w->erase && brush_ok) {
    w->client->fill(colour);
    erased = true;
  }
  // Tells the procedure to erase the background itself: true only when erasing was asked for and
  // the class has no usable brush.
  ps->fErase = w->erase && !erased;
  ps->rcPaint = RECT{0, 0, w->client->width(), w->client->height()};
  // Cleared before the procedure draws, so an invalidation made during the painting asks for
  // another paint.
  w->invalid = false;
  w->erase = false;
  std::vector<gdi::Device*> devices{w->client.get()};
  for (gdi::Device* d : state().paint_devices) devices.push_back(d);
  ps->hdc = gdi::create_dc(std::move(devices));
  return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return;
  if (ps->hdc) gdi::release_dc(ps->hdc);
  // The context is released even if the window went away during the paint; only a window that
  // still exists is presented.
  win::TopWindow* w = win::find_window(hwnd);
  if (w) win::the_backend().present(hwnd, *w->client);
}

int GetSystemMetrics(int index) { return win::the_backend().system_metric(index); }
