// The window services: classes, top-level windows, dialog boxes and their controls, the
// message queue and the loops, repaint, accelerators, message boxes, metrics and icons.
//
// Every window is kept here as data; the installed back end only shows it and reports what
// the person did. Input reported by the back end is queued and acted on by the loops, so the
// program never runs inside a back-end call.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "platform/menu.h"
#include "platform/shellapi.h"
#include "platform/silent_backend.h"
#include "platform/user_internal.h"

namespace win {
namespace {

constexpr uint32_t kAccelTag = 0x0600'0000;
constexpr uint32_t kIconTag = 0x0700'0000;
constexpr uint32_t kTextParamTag = 0x7E00'0000;
constexpr size_t kTextParamSlots = 64;
constexpr int kDefaultEditLimit = 30000;
constexpr int kMaxClientSide = 16384;  // keeps a framebuffer within reason

enum class Kind { top, dialog, control };

struct WindowClass {
  WNDCLASS wc;
  std::string name;
  std::string menu_name;
};

struct Window {
  Kind kind = Kind::top;
  std::string text;
  DWORD style = 0;
  bool enabled = true;
  // top-level windows
  WNDPROC proc = nullptr;
  UINT class_style = 0;
  HBRUSH brush = 0;
  HICON icon = 0;
  HMENU menu = 0;
  bool own_menu = false;  // built from the class menu: destroyed with the window
  bool visible = false;
  bool invalid = false;
  bool erase = false;
  bool destroying = false;
  long paints_begun = 0;
  std::unique_ptr<gdi::Framebuffer> client;
  // dialog boxes
  DLGPROC dlgproc = nullptr;
  HWND owner = 0;
  const res::Dialog* tmpl = nullptr;
  bool shown = false;
  bool ended = false;
  int result = 0;
  std::vector<HWND> controls;
  int focus_id = -1;
  // controls
  HWND parent = 0;
  int id = -1;
  std::string class_name;
  int limit = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct Queued {
  MSG msg;
  unsigned modifiers = 0;
};

struct State {
  std::map<std::string, WindowClass> classes;  // by upper-case name
  std::map<HWND, Window> windows;
  HWND next_hwnd = 0x0100;
  std::deque<Queued> queue;
  std::deque<std::function<void()>> input;
  bool quit = false;
  int quit_code = 0;
  unsigned modifiers = 0;  // of the key message being handled
  WORD key_down = 0;
  std::unique_ptr<Backend> backend;
  res::Resources resources;
  std::map<HACCEL, const res::Accelerators*> accelerators;
  std::map<HICON, const res::Icon*> icons;
  uint32_t next_handle = 1;
  std::vector<gdi::Device*> paint_devices;
  std::vector<const char*> text_params;
  size_t next_text_param = 0;
  int modal_depth = 0;
  std::set<int> open_boxes;
  int next_box = 1;
  std::map<int, std::optional<OpenFileResult>> open_dialogs;
  int next_open = 1;
  DWORD dialog_error = 0;
};

void cursor_hook(HCURSOR cursor);
void menu_hook(HMENU menu);

// Never destroyed, so that a back end's destructor at exit still finds it.
State& state() {
  static State* s = [] {
    auto* st = new State;
    win::set_cursor_hook(cursor_hook);
    set_menu_change_hook(menu_hook);
    return st;
  }();
  return *s;
}

Backend& the_backend() {
  State& s = state();
  if (!s.backend) s.backend = std::make_unique<SilentBackend>();
  return *s.backend;
}

void cursor_hook(HCURSOR cursor) {
  if (state().backend) state().backend->set_cursor(cursor);
}

void menu_hook(HMENU menu) {
  for (auto& [hwnd, w] : state().windows)
    if (w.kind == Kind::top && w.menu == menu) {
      the_backend().menu_changed(hwnd, menu);
      return;
    }
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool same_name(const char* a, const char* b) {
  return a && b && upper(a) == upper(b);
}

Window* find(HWND hwnd) {
  auto it = state().windows.find(hwnd);
  return it == state().windows.end() ? nullptr : &it->second;
}

Window* find(HWND hwnd, Kind kind) {
  Window* w = find(hwnd);
  return w && w->kind == kind ? w : nullptr;
}

HWND new_hwnd() {
  State& s = state();
  // Control handles travel in the low word of lParam, so handles stay below 0x10000.
  for (;;) {
    HWND h = s.next_hwnd;
    s.next_hwnd = s.next_hwnd >= 0xFFFF ? 0x0100 : s.next_hwnd + 1;
    if (!s.windows.count(h)) return h;
  }
}

int clamp_side(int v) { return std::clamp(v, 0, kMaxClientSide); }

COLORREF brush_colour(HBRUSH brush, bool* ok) {
  gdi::Brush b;
  *ok = brush != 0 && gdi::get_brush(brush, &b);
  return *ok ? b.colour : RGB(255, 255, 255);
}

WindowView view_of(HWND hwnd, const Window& w) {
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

DialogView dialog_view_of(HWND hwnd, const Window& d) {
  DialogView v;
  v.hwnd = hwnd;
  v.owner = d.owner;
  v.template_id = d.tmpl ? d.tmpl->id : 0;
  v.style = d.style;
  if (d.tmpl) {
    v.x = d.tmpl->x;
    v.y = d.tmpl->y;
    v.cx = d.tmpl->cx;
    v.cy = d.tmpl->cy;
    v.font = d.tmpl->font ? d.tmpl->font : "";
    v.point_size = d.tmpl->point_size;
  }
  v.caption = d.text;
  v.focus_id = d.focus_id;
  for (HWND ch : d.controls) {
    const Window* c = find(ch);
    if (!c) continue;
    ControlView cv;
    cv.hwnd = ch;
    cv.id = c->id;
    cv.class_name = c->class_name;
    cv.style = c->style;
    cv.x = c->x;
    cv.y = c->y;
    cv.cx = c->cx;
    cv.cy = c->cy;
    cv.text = c->text;
    cv.enabled = c->enabled;
    cv.limit = c->limit;
    v.controls.push_back(std::move(cv));
  }
  return v;
}

void dialog_changed(HWND dlg) {
  Window* d = find(dlg, Kind::dialog);
  if (d && d->shown && !d->ended) the_backend().dialog_changed(dialog_view_of(dlg, *d));
}

HWND control_of(HWND dlg, int id) {
  Window* d = find(dlg, Kind::dialog);
  if (!d) return 0;
  for (HWND ch : d->controls) {
    Window* c = find(ch);
    if (c && c->id == id) return ch;
  }
  return 0;
}

// A message to a dialog box: its procedure first, then what a dialog does by default.
LRESULT dialog_message(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* d = find(dlg, Kind::dialog);
  if (!d || !d->dlgproc) return 0;
  BOOL handled = d->dlgproc(dlg, message, wParam, lParam);
  if (!handled && message == WM_CLOSE && find(dlg, Kind::dialog)) {
    // Closing from the system menu counts as Cancel when the procedure leaves it alone.
    HWND cancel = control_of(dlg, IDCANCEL);
    dialog_message(dlg, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(MAKELONG(LOWORD(cancel), BN_CLICKED)));
  }
  return handled;
}

// Sets a control's text; an edit box tells its dialog with EN_CHANGE.
void set_control_text(HWND ctrl, std::string text) {
  Window* c = find(ctrl, Kind::control);
  if (!c) return;
  c->text = std::move(text);
  HWND dlg = c->parent;
  int id = c->id;
  bool edit = c->class_name == "EDIT";
  dialog_changed(dlg);
  if (edit)
    dialog_message(dlg, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(ctrl), WORD(EN_CHANGE))));
}

void set_caption(HWND hwnd, const char* text) {
  Window* w = find(hwnd);
  if (!w) return;
  std::string t = text ? text : "";
  switch (w->kind) {
    case Kind::top:
      w->text = t;
      the_backend().set_caption(hwnd, t);
      break;
    case Kind::dialog:
      w->text = t;
      dialog_changed(hwnd);
      break;
    case Kind::control:
      set_control_text(hwnd, t);
      break;
  }
}

void invalidate(HWND hwnd, bool erase) {
  Window* w = find(hwnd, Kind::top);
  if (!w) return;
  w->invalid = true;
  w->erase = w->erase || erase;
}

HWND window_to_paint() {
  for (auto& [hwnd, w] : state().windows)
    if (w.kind == Kind::top && w.visible && w.invalid && !w.destroying) return hwnd;
  return 0;
}

// Sends WM_PAINT. A procedure that ignores it gets no further one until the next
// invalidation, rather than an endless stream of them.
void deliver_paint(HWND hwnd) {
  Window* w = find(hwnd, Kind::top);
  if (!w) return;
  long before = w->paints_begun;
  WNDPROC proc = w->proc;
  proc(hwnd, WM_PAINT, 0, 0);
  w = find(hwnd, Kind::top);
  if (w && w->paints_begun == before) {
    w->invalid = false;
    w->erase = false;
  }
}

void run_input() {
  State& s = state();
  while (!s.input.empty()) {
    auto action = std::move(s.input.front());
    s.input.pop_front();
    action();
  }
}

void queue_input(std::function<void()> action) { state().input.push_back(std::move(action)); }

void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers = 0) {
  state().queue.push_back({MSG{hwnd, message, wParam, lParam}, modifiers});
}

bool is_dialog_side(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->kind != Kind::top;
}

const res::Dialog* find_dialog_template(const char* name) {
  int id;
  if (IS_INTRESOURCE(name)) {
    id = RESOURCE_ID(name);
  } else {
    // "#401" or "401" name a numbered template.
    const char* digits = name[0] == '#' ? name + 1 : name;
    char* end = nullptr;
    long v = std::strtol(digits, &end, 10);
    if (end == digits || *end != 0) return nullptr;
    id = int(v);
  }
  for (const auto& d : state().resources.dialogs)
    if (d.id == id) return &d;
  return nullptr;
}

}  // namespace

// ---- back end and clean state -----------------------------------------------------------

void set_backend(std::unique_ptr<Backend> backend) {
  State& s = state();
  std::unique_ptr<Backend> old = std::move(s.backend);
  s.backend = std::move(backend);
  old.reset();
}

Backend& backend() { return the_backend(); }

void reset_services() {
  State& s = state();
  for (auto& [hwnd, w] : s.windows)
    if (w.kind == Kind::top && w.own_menu) destroy_menu(w.menu);
  s.classes.clear();
  s.windows.clear();
  s.next_hwnd = 0x0100;
  s.queue.clear();
  s.input.clear();
  s.quit = false;
  s.quit_code = 0;
  s.modifiers = 0;
  s.key_down = 0;
  s.accelerators.clear();
  s.icons.clear();
  s.next_handle = 1;
  s.paint_devices.clear();
  s.text_params.clear();
  s.next_text_param = 0;
  s.modal_depth = 0;
  s.open_boxes.clear();
  s.next_box = 1;
  s.open_dialogs.clear();
  s.next_open = 1;
  s.dialog_error = 0;
  detail::reset_drops();
  reset_menus();
  gdi::set_display_aspect(1, 1);
  SetCursor(LoadCursor(0, IDC_ARROW));
}

bool window_view(HWND hwnd, WindowView* out) {
  Window* w = find(hwnd, Kind::top);
  if (!w) return false;
  if (out) *out = view_of(hwnd, *w);
  return true;
}

bool dialog_view(HWND dialog, DialogView* out) {
  Window* d = find(dialog, Kind::dialog);
  if (!d) return false;
  if (out) *out = dialog_view_of(dialog, *d);
  return true;
}

const gdi::Framebuffer* client_framebuffer(HWND hwnd) {
  Window* w = find(hwnd, Kind::top);
  return w ? w->client.get() : nullptr;
}

const res::Icon* icon_resource(HICON icon) {
  auto it = state().icons.find(icon);
  return it == state().icons.end() ? nullptr : it->second;
}

const res::Icon* icon_resource(const char* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& icon : state().resources.icons)
    if (same_name(icon.name, name)) return &icon;
  return nullptr;
}

int live_icon_count() { return int(state().icons.size()); }

bool modal_active() { return state().modal_depth > 0; }

void add_paint_device(gdi::Device* device) {
  auto& v = state().paint_devices;
  if (device && std::find(v.begin(), v.end(), device) == v.end()) v.push_back(device);
}

void remove_paint_device(gdi::Device* device) {
  auto& v = state().paint_devices;
  v.erase(std::remove(v.begin(), v.end(), device), v.end());
}

namespace detail {

void modal_loop(const std::function<bool()>& done) {
  State& s = state();
  ++s.modal_depth;
  while (!done()) {
    run_input();
    if (done()) break;
    // Only the modal windows' own messages are taken now; the rest keep their order and
    // wait for the outer loop.
    auto it = std::find_if(s.queue.begin(), s.queue.end(),
                           [](const Queued& q) { return is_dialog_side(q.msg.hwnd); });
    if (it != s.queue.end()) {
      Queued q = *it;
      s.queue.erase(it);
      s.modifiers = q.modifiers;
      DispatchMessage(&q.msg);
      continue;
    }
    if (HWND p = window_to_paint()) {
      deliver_paint(p);
      continue;
    }
    the_backend().wait_input();
  }
  --s.modal_depth;
}

int new_open_dialog() {
  State& s = state();
  int id = s.next_open++;
  s.open_dialogs[id] = std::nullopt;
  return id;
}

std::optional<OpenFileResult> take_open_result(int dialog) {
  auto it = state().open_dialogs.find(dialog);
  if (it == state().open_dialogs.end()) return std::nullopt;
  return it->second;
}

void set_open_result(int dialog, const OpenFileResult& result) {
  auto it = state().open_dialogs.find(dialog);
  if (it != state().open_dialogs.end() && !it->second) it->second = result;
}

void end_open_dialog(int dialog) { state().open_dialogs.erase(dialog); }

DWORD& last_dialog_error() { return state().dialog_error; }

}  // namespace detail

// ---- what the person did ------------------------------------------------------------------

namespace input {

void key(HWND hwnd, WORD vk, unsigned modifiers) {
  queue_input([=] {
    Window* w = find(hwnd, Kind::top);
    if (!w || !w->enabled || modal_active()) return;
    post(hwnd, WM_KEYDOWN, vk, 1, modifiers);
  });
}

void menu_command(HWND hwnd, int id) {
  queue_input([=] {
    Window* w = find(hwnd, Kind::top);
    if (!w || !w->enabled || modal_active()) return;
    const MenuItem* item = find_menu_item(w->menu, id);
    if (!item || item->grayed() || item->disabled()) return;
    post(hwnd, WM_COMMAND, WPARAM(id), 0);
  });
}

void close(HWND hwnd) {
  queue_input([=] {
    Window* w = find(hwnd, Kind::top);
    if (!w || !w->enabled || modal_active()) return;
    post(hwnd, WM_CLOSE, 0, 0);
  });
}

void files_dropped(HWND hwnd, const std::vector<std::string>& paths) {
  queue_input([=] {
    Window* w = find(hwnd, Kind::top);
    if (!w || !w->enabled || modal_active() || paths.empty() || !detail::accepts_files(hwnd))
      return;
    post(hwnd, WM_DROPFILES, detail::new_drop(paths), 0);
  });
}

void resize(HWND hwnd, int client_width, int client_height) {
  queue_input([=] {
    Window* w = find(hwnd, Kind::top);
    if (!w) return;
    int nw = clamp_side(client_width), nh = clamp_side(client_height);
    int ow = w->client->width(), oh = w->client->height();
    if (nw == ow && nh == oh) return;
    bool ok;
    auto fresh = std::make_unique<gdi::Framebuffer>(nw, nh, brush_colour(w->brush, &ok));
    for (int y = 0; y < std::min(oh, nh); ++y)
      for (int x = 0; x < std::min(ow, nw); ++x) fresh->set_pixel(x, y, w->client->pixel(x, y));
    w->client = std::move(fresh);
    bool redraw = ((w->class_style & CS_HREDRAW) && nw != ow) ||
                  ((w->class_style & CS_VREDRAW) && nh != oh) || nw > ow || nh > oh;
    if (redraw) invalidate(hwnd, true);
    SendMessage(hwnd, WM_SIZE, 0, LPARAM(MAKELONG(WORD(nw), WORD(nh))));
  });
}

void expose(HWND hwnd) {
  queue_input([=] { invalidate(hwnd, true); });
}

void dialog_text(HWND dialog, int id, const std::string& text) {
  queue_input([=] {
    HWND ctrl = control_of(dialog, id);
    Window* c = find(ctrl, Kind::control);
    if (!c || c->class_name != "EDIT" || !c->enabled) return;
    int limit = c->limit > 0 ? c->limit : kDefaultEditLimit;
    std::string t = text.substr(0, size_t(limit));
    if (t == c->text) return;
    set_control_text(ctrl, t);
  });
}

void dialog_button(HWND dialog, int id) {
  queue_input([=] {
    HWND ctrl = control_of(dialog, id);
    Window* c = find(ctrl, Kind::control);
    if (!c || c->class_name != "BUTTON" || !c->enabled) return;
    dialog_message(dialog, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(ctrl), BN_CLICKED)));
  });
}

void dialog_key(HWND dialog, WORD vk) {
  queue_input([=] {
    Window* d = find(dialog, Kind::dialog);
    if (!d) return;
    if (vk == VK_ESCAPE) {
      HWND cancel = control_of(dialog, IDCANCEL);
      dialog_message(dialog, WM_COMMAND, WPARAM(IDCANCEL),
                     LPARAM(MAKELONG(LOWORD(cancel), BN_CLICKED)));
      return;
    }
    if (vk != VK_RETURN) return;
    // Enter presses the default push button; a disabled one cannot be pressed.
    int id = IDOK;
    HWND target = control_of(dialog, IDOK);
    for (HWND ch : d->controls) {
      Window* c = find(ch);
      if (c && c->class_name == "BUTTON" && (c->style & 0x0F) == BS_DEFPUSHBUTTON) {
        id = c->id;
        target = ch;
        break;
      }
    }
    if (Window* c = find(target, Kind::control); c && !c->enabled) return;
    dialog_message(dialog, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(target), BN_CLICKED)));
  });
}

void dialog_close(HWND dialog) {
  queue_input([=] {
    if (find(dialog, Kind::dialog)) dialog_message(dialog, WM_CLOSE, 0, 0);
  });
}

void message_box_closed(int box) {
  queue_input([=] { state().open_boxes.erase(box); });
}

void open_dialog_done(int dialog, const OpenFileResult& result) {
  queue_input([=] { detail::set_open_result(dialog, result); });
}

}  // namespace input
}  // namespace win

using win::Kind;
using win::Window;
using win::find;
using win::state;

// ---- window class and window -----------------------------------------------------------------

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !wc->lpszClassName[0]) return 0;
  std::string key = win::upper(wc->lpszClassName);
  if (state().classes.count(key)) return 0;
  win::WindowClass c{*wc, wc->lpszClassName, wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)
                                                 ? wc->lpszMenuName : ""};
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

  Window w;
  w.kind = Kind::top;
  w.text = title ? title : "";
  w.style = style;
  w.proc = wc.wc.lpfnWndProc;
  w.class_style = wc.wc.style;
  w.brush = wc.wc.hbrBackground;
  w.icon = wc.wc.hIcon;
  if (menu == 0 && !wc.menu_name.empty()) {
    for (const auto& m : state().resources.menus)
      if (win::same_name(m.name, wc.menu_name.c_str())) {
        menu = win::create_menu(m);
        w.own_menu = menu != 0;
        break;
      }
  }
  w.menu = menu;

  // The client area is what the frame, the caption and the menu line leave of the outer size.
  int cw = 640, ch = 480;
  if (width != CW_USEDEFAULT) {
    cw = width;
    ch = height;
    if (style & WS_THICKFRAME) {
      cw -= 2 * GetSystemMetrics(SM_CXFRAME);
      ch -= 2 * GetSystemMetrics(SM_CYFRAME);
    }
    if ((style & WS_CAPTION) == WS_CAPTION) ch -= GetSystemMetrics(SM_CYCAPTION);
    if (menu) ch -= GetSystemMetrics(SM_CYMENU);
  }
  bool ok;
  w.client = std::make_unique<gdi::Framebuffer>(win::clamp_side(cw), win::clamp_side(ch),
                                                win::brush_colour(w.brush, &ok));
  w.invalid = true;
  w.erase = true;

  HWND hwnd = win::new_hwnd();
  Window& placed = state().windows.emplace(hwnd, std::move(w)).first->second;
  if (placed.menu) win::set_window_menu(hwnd, placed.menu);
  win::the_backend().create_window(win::view_of(hwnd, placed));

  if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  Window* created = find(hwnd, Kind::top);
  if (!created) return 0;
  SendMessage(hwnd, WM_SIZE, 0,
              LPARAM(MAKELONG(WORD(created->client->width()), WORD(created->client->height()))));
  return find(hwnd, Kind::top) ? hwnd : 0;
}

BOOL ShowWindow(HWND hwnd, int cmd_show) {
  Window* w = find(hwnd, Kind::top);
  if (!w) return 0;
  BOOL was = w->visible;
  if (!w->visible) {
    w->visible = true;
    win::invalidate(hwnd, true);
  }
  win::the_backend().show_window(hwnd, cmd_show);
  return was;
}

void UpdateWindow(HWND hwnd) {
  Window* w = find(hwnd, Kind::top);
  if (w && w->visible && w->invalid) win::deliver_paint(hwnd);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = find(hwnd, Kind::top);
  if (!w || w->destroying) return 0;
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  win::the_backend().destroy_window(hwnd);
  w = find(hwnd, Kind::top);
  if (w) {
    win::forget_window_menu(hwnd);
    if (w->own_menu) win::destroy_menu(w->menu);
    state().windows.erase(hwnd);
  }
  return 1;
}

void SetWindowText(HWND hwnd, const char* text) {
  Window* w = find(hwnd);
  if (!w) return;
  if (w->kind == Kind::top)
    SendMessage(hwnd, WM_SETTEXT, 0, text_param(text ? text : ""));
  else
    win::set_caption(hwnd, text);
}

int GetWindowText(HWND hwnd, char* text, int size) {
  if (!text || size <= 0) return 0;
  Window* w = find(hwnd);
  size_t n = w ? std::min(w->text.size(), size_t(size - 1)) : 0;
  if (n) std::memcpy(text, w->text.data(), n);
  text[n] = 0;
  return int(n);
}

LPARAM text_param(const char* text) {
  win::State& s = state();
  for (size_t i = 0; i < s.text_params.size(); ++i)
    if (s.text_params[i] == text) return LPARAM(win::kTextParamTag | uint32_t(i));
  size_t slot;
  if (s.text_params.size() < win::kTextParamSlots) {
    slot = s.text_params.size();
    s.text_params.push_back(text);
  } else {
    slot = s.next_text_param;
    s.next_text_param = (s.next_text_param + 1) % win::kTextParamSlots;
    s.text_params[slot] = text;
  }
  return LPARAM(win::kTextParamTag | uint32_t(slot));
}

const char* param_text(LPARAM lParam) {
  uint32_t v = uint32_t(lParam);
  if ((v & 0xFF00'0000) != win::kTextParamTag) return nullptr;
  size_t slot = v & 0x00FF'FFFF;
  return slot < state().text_params.size() ? state().text_params[slot] : nullptr;
}

// ---- messages and repaint --------------------------------------------------------------------

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
  win::State& s = state();
  for (;;) {
    win::run_input();
    if (!s.queue.empty()) {
      win::Queued q = s.queue.front();
      s.queue.pop_front();
      s.modifiers = q.modifiers;
      s.key_down = q.msg.message == WM_KEYDOWN ? q.msg.wParam : 0;
      if (msg) *msg = q.msg;
      return 1;
    }
    if (s.quit) {
      s.quit = false;
      if (msg) *msg = MSG{0, WM_QUIT, WPARAM(s.quit_code), 0};
      return 0;
    }
    if (HWND p = win::window_to_paint()) {
      if (msg) *msg = MSG{p, WM_PAINT, 0, 0};
      return 1;
    }
    win::the_backend().wait_input();
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return 0;
  WORD vk = msg->wParam;
  unsigned mods = state().modifiers;
  int c = -1;
  if (vk >= 'A' && vk <= 'Z') {
    if (mods & win::KEY_CTRL) c = vk - 'A' + 1;
    else c = (mods & win::KEY_SHIFT) ? vk : vk - 'A' + 'a';
  } else if ((vk >= '0' && vk <= '9') || vk == ' ') {
    c = vk;
  } else if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK) {
    c = vk;
  }
  if (c < 0) return 0;
  win::post(msg->hwnd, WM_CHAR, WPARAM(c), msg->lParam, mods);
  return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  Window* w = find(msg->hwnd);
  if (!w) return 0;
  if (w->kind == Kind::top) {
    if (msg->message == WM_PAINT) {
      win::deliver_paint(msg->hwnd);
      return 0;
    }
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != 0 && !find(hwnd)) return 0;
  win::post(hwnd, message, wParam, lParam);
  return 1;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find(hwnd);
  if (!w) return 0;
  switch (w->kind) {
    case Kind::top:
      return w->proc(hwnd, message, wParam, lParam);
    case Kind::dialog:
      return win::dialog_message(hwnd, message, wParam, lParam);
    case Kind::control:
      if (message == WM_SETTEXT) {
        const char* t = param_text(lParam);
        win::set_control_text(hwnd, t ? t : "");
        return 1;
      }
      if (message == EM_LIMITTEXT) {
        w->limit = wParam == 0 ? win::kDefaultEditLimit : int(wParam);
        win::dialog_changed(w->parent);
        return 0;
      }
      return 0;
  }
  return 0;
}

void PostQuitMessage(int exit_code) {
  state().quit = true;
  state().quit_code = exit_code;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      const char* t = param_text(lParam);
      if (!t) return 0;
      win::set_caption(hwnd, t);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return 0;
  }
}

void InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
  // Every paint here redraws the whole client area, so any rectangle counts as all of it.
  win::invalidate(hwnd, erase != 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = find(hwnd, Kind::top);
  if (!w || !ps) return 0;
  ++w->paints_begun;
  bool brush_ok = false;
  COLORREF colour = win::brush_colour(w->brush, &brush_ok);
  bool erased = false;
  if (w->erase && brush_ok) {
    w->client->fill(colour);
    erased = true;
  }
  ps->fErase = w->erase && !erased;
  ps->rcPaint = RECT{0, 0, w->client->width(), w->client->height()};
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
  Window* w = find(hwnd, Kind::top);
  if (w) win::the_backend().present(hwnd, *w->client);
}

// ---- accelerators ----------------------------------------------------------------------------

int GetKeyState(int vk) {
  unsigned mods = state().modifiers;
  bool down = (vk == VK_SHIFT && (mods & win::KEY_SHIFT)) ||
              (vk == VK_CONTROL && (mods & win::KEY_CTRL)) ||
              (vk == VK_MENU && (mods & win::KEY_ALT)) ||
              (vk != 0 && vk == state().key_down);
  return down ? int(int16_t(0x8000)) : 0;
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
  if (!name || IS_INTRESOURCE(name)) return 0;
  for (const auto& table : state().resources.accelerators)
    if (win::same_name(table.name, name)) {
      HACCEL h = win::kAccelTag | state().next_handle++;
      state().accelerators[h] = &table;
      return h;
    }
  return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!msg || !find(hwnd, Kind::top)) return 0;
  auto it = state().accelerators.find(table);
  if (it == state().accelerators.end()) return 0;
  unsigned mods = state().modifiers;
  for (const ACCEL& a : it->second->entries) {
    bool match;
    if (a.fVirt & FVIRTKEY) {
      match = msg->message == WM_KEYDOWN && msg->wParam == a.key &&
              bool(a.fVirt & FSHIFT) == bool(mods & win::KEY_SHIFT) &&
              bool(a.fVirt & FCONTROL) == bool(mods & win::KEY_CTRL) &&
              bool(a.fVirt & FALT) == bool(mods & win::KEY_ALT);
    } else {
      match = msg->message == WM_CHAR && msg->wParam == a.key;
    }
    if (match) {
      SendMessage(hwnd, WM_COMMAND, WPARAM(a.cmd), LPARAM(MAKELONG(0, 1)));
      return 1;
    }
  }
  return 0;
}

// ---- dialogs ---------------------------------------------------------------------------------

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

int DialogBox(HINSTANCE, const char* template_name, HWND owner, DLGPROC proc) {
  if (!template_name || !proc) return -1;
  const res::Dialog* tmpl = win::find_dialog_template(template_name);
  if (!tmpl) return -1;

  Window d;
  d.kind = Kind::dialog;
  d.text = tmpl->caption ? tmpl->caption : "";
  d.style = tmpl->style;
  d.dlgproc = proc;
  d.owner = find(owner) ? owner : 0;
  d.tmpl = tmpl;
  HWND dlg = win::new_hwnd();
  state().windows.emplace(dlg, std::move(d));

  HWND focus = 0;
  int focus_id = -1;
  for (const auto& c : tmpl->controls) {
    Window ctrl;
    ctrl.kind = Kind::control;
    ctrl.parent = dlg;
    ctrl.id = c.id;
    ctrl.class_name = win::upper(c.class_name ? c.class_name : "STATIC");
    ctrl.text = c.text ? c.text : "";
    ctrl.style = c.style;
    ctrl.x = c.x;
    ctrl.y = c.y;
    ctrl.cx = c.cx;
    ctrl.cy = c.cy;
    HWND h = win::new_hwnd();
    state().windows.emplace(h, std::move(ctrl));
    find(dlg)->controls.push_back(h);
    if (!focus && (c.style & WS_TABSTOP)) {
      focus = h;
      focus_id = c.id;
    }
  }
  find(dlg)->focus_id = focus_id;

  win::dialog_message(dlg, WM_INITDIALOG, WPARAM(focus), 0);
  Window* dw = find(dlg, Kind::dialog);
  if (!dw->ended) {
    dw->shown = true;
    win::the_backend().show_dialog(win::dialog_view_of(dlg, *dw));
    win::detail::modal_loop([dlg] { return find(dlg, Kind::dialog)->ended; });
    win::the_backend().close_dialog(dlg);
  }
  int result = find(dlg, Kind::dialog)->result;
  for (HWND ch : find(dlg)->controls) state().windows.erase(ch);
  state().windows.erase(dlg);
  // Messages still queued for the dialog die with it.
  auto& q = state().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [](const win::Queued& m) { return !find(m.msg.hwnd) && m.msg.hwnd != 0; }),
          q.end());
  return result;
}

BOOL EndDialog(HWND dlg, int result) {
  Window* d = find(dlg, Kind::dialog);
  if (!d || d->ended) return 0;
  d->ended = true;
  d->result = result;
  return 1;
}

void SetDlgItemText(HWND dlg, int id, const char* text) {
  win::set_control_text(win::control_of(dlg, id), text ? text : "");
}

int GetDlgItemText(HWND dlg, int id, char* text, int size) {
  if (!text || size <= 0) return 0;
  Window* c = find(win::control_of(dlg, id), Kind::control);
  size_t n = c ? std::min(c->text.size(), size_t(size - 1)) : 0;
  if (n) std::memcpy(text, c->text.data(), n);
  text[n] = 0;
  return int(n);
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND ctrl = win::control_of(dlg, id);
  return ctrl ? SendMessage(ctrl, message, wParam, lParam) : 0;
}

HWND GetDlgItem(HWND dlg, int id) { return win::control_of(dlg, id); }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) return 0;
  BOOL was_disabled = !w->enabled;
  w->enabled = enable != 0;
  if (w->kind == Kind::control && was_disabled != !w->enabled) win::dialog_changed(w->parent);
  return was_disabled;
}

// ---- message boxes, sound, metrics, icons ----------------------------------------------------

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  win::State& s = state();
  win::MessageBoxView box;
  box.box = s.next_box++;
  box.owner = find(owner) ? owner : 0;
  box.text = text ? text : "";
  box.caption = caption ? caption : "Error";
  box.type = type;
  s.open_boxes.insert(box.box);
  win::the_backend().show_message_box(box);
  int id = box.box;
  win::detail::modal_loop([id] { return !state().open_boxes.count(id); });
  return IDOK;
}

void MessageBeep(UINT type) { win::the_backend().beep(type); }

int GetSystemMetrics(int index) { return win::the_backend().system_metric(index); }

HICON LoadIcon(HINSTANCE, const char* name) {
  const res::Icon* icon = win::icon_resource(name);
  if (!icon) return 0;
  HICON h = win::kIconTag | state().next_handle++;
  state().icons[h] = icon;
  return h;
}

BOOL DestroyIcon(HICON icon) { return state().icons.erase(icon) ? 1 : 0; }

void res::register_resources(const Resources& r) { state().resources = r; }
