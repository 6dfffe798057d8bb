// The window services' own state: the back end, the clean start, handles and resources.
#include <cctype>

#include "platform/menu.h"
#include "platform/shellapi.h"
#include "platform/silent_backend.h"
#include "platform/user_internal.h"

namespace win {

void cursor_hook(HCURSOR cursor);
void menu_hook(HMENU menu);

// Never destroyed, so that a back end's destructor at exit still finds it.
State& state() {
  // The initialiser runs once, on the first call, so both hooks are registered before any caller
  // gets the state.
  static State* s = [] {
    auto* st = new State;
    win::set_cursor_hook(cursor_hook);
    set_menu_change_hook(menu_hook);
    return st;
  }();
  return *s;
}

// A missing back end is filled in here on demand, so callers always get a usable reference, also
// after set_backend was given null.
Backend& the_backend() {
  State& s = state();
  if (!s.backend) s.backend = std::make_unique<SilentBackend>();
  return *s.backend;
}

void cursor_hook(HCURSOR cursor) {
  // Unlike menu_hook, this does not install the silent back end: with none present the cursor
  // change is simply not passed on.
  if (state().backend) state().backend->set_cursor(cursor);
}

void menu_hook(HMENU menu) {
  // Only the first top-level window found with this menu is reported; a menu that no such window
  // carries is ignored.
  for (auto& [hwnd, w] : state().windows)
    if (w.kind == Kind::top && w.menu == menu) {
      the_backend().menu_changed(hwnd, menu);
      return;
    }
}

std::string upper(std::string_view s) {
  std::string u(s);
  // toupper is undefined for negative values, which a plain char above 0x7F may have, hence the
  // cast.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A null name matches nothing, not even another null.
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
    // After 0xFFFF the counter wraps to 0x0100, and the loop then steps over handles still in use:
    // with 0x0100 taken, the next call gives 0x0101.
    s.next_hwnd = s.next_hwnd >= 0xFFFF ? 0x0100 : s.next_hwnd + 1;
    if (!s.windows.count(h)) return h;
  }
}

// ---- back end and clean state -----------------------------------------------------------

void set_backend(std::unique_ptr<Backend> backend) {
  State& s = state();
  std::unique_ptr<Backend> old = std::move(s.backend);
  // The new back end is in place before the old one is destroyed, so a destructor that calls back
  // into the services finds the new one.
  s.backend = std::move(backend);
  old.reset();
}

Backend& backend() { return the_backend(); }

void reset_services() {
  State& s = state();
  // Owned menus are destroyed first, while the windows still hold their handles.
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
  // By now the state is clean, and the kept back end hears of the arrow through cursor_hook.
  SetCursor(LoadCursor(0, IDC_ARROW));
}

}  // namespace win

using win::Kind;
using win::Window;
using win::find;
using win::state;

// The whole set is assigned, so a second call replaces the first instead of adding to it.
void res::register_resources(const Resources& r) { state().resources = r; }
