// The window services' own state: the back end, the clean start and window handles.
#include <cctype>

#include "platform/user/menu.h"
#include "platform/user/shellapi.h"
#include "platform/user/silent_backend.h"
#include "platform/user/user_internal.h"

namespace win {
namespace {

// Never destroyed, so that a back end's destructor at exit still finds them.
std::unique_ptr<Backend>& installed_backend() {
  static auto* b = new std::unique_ptr<Backend>;
  return *b;
}

void cursor_hook(HCURSOR cursor) {
  // The pointer is tested directly, because the_backend() would create a silent back end just to
  // set a cursor.
  if (installed_backend()) installed_backend()->set_cursor(cursor);
}

void menu_hook(HMENU menu) {
  for (auto& [hwnd, w] : state().windows)
    if (w.menu == menu) {
      the_backend().menu_changed(hwnd, menu);
      return;
    }
}

}  // namespace

State& state() {
  // The hooks are connected once, with the first use of the state; reset_services replaces the
  // contents and leaves them connected.
  static State* s = [] {
    auto* st = new State;
    win::set_cursor_hook(cursor_hook);
    set_menu_change_hook(menu_hook);
    return st;
  }();
  return *s;
}

Backend& the_backend() {
  std::unique_ptr<Backend>& b = installed_backend();
  if (!b) b = std::make_unique<SilentBackend>();
  return *b;
}

std::string upper(std::string_view s) {
  std::string u(s);
  // The cast matters for bytes from 0x80 up: a negative char is not a valid argument to toupper.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool same_name(const char* a, const char* b) { return a && b && upper(a) == upper(b); }

TopWindow* find_window(HWND hwnd) {
  auto it = state().windows.find(hwnd);
  return it == state().windows.end() ? nullptr : &it->second;
}

ModalDialog* find_dialog(HWND hwnd) {
  auto it = state().dialogs.find(hwnd);
  return it == state().dialogs.end() ? nullptr : &it->second;
}

ControlView* find_control(HWND hwnd, HWND* dialog) {
  auto it = state().controls.find(hwnd);
  if (it == state().controls.end()) return nullptr;
  // The map only tells which dialog owns the control; the view itself lives in that dialog's list,
  // so a control whose dialog is gone is not found.
  ModalDialog* d = find_dialog(it->second.dialog);
  if (!d) return nullptr;
  for (ControlView& c : d->view.controls)
    if (c.hwnd == hwnd) {
      if (dialog) *dialog = it->second.dialog;
      return &c;
    }
  return nullptr;
}

bool is_window(HWND hwnd) {
  const State& s = state();
  return s.windows.count(hwnd) || s.dialogs.count(hwnd) || s.controls.count(hwnd);
}

HWND new_hwnd() {
  State& s = state();
  // Control handles travel in the low word of lParam, so handles stay below 0x10000.
  for (;;) {
    HWND h = s.next_hwnd;
    // After 0xFFFF the count goes back to 0x0100, and handles still in use are skipped.
    s.next_hwnd = s.next_hwnd >= 0xFFFF ? 0x0100 : s.next_hwnd + 1;
    if (!is_window(h)) return h;
  }
}

// ---- back end and clean state -----------------------------------------------------------

void set_backend(std::unique_ptr<Backend> backend) {
  // The new back end is in place before the old one is destroyed, so a destructor that calls the
  // services does not reach the object being destroyed.
  std::unique_ptr<Backend> old = std::move(installed_backend());
  installed_backend() = std::move(backend);
  old.reset();
}

Backend& backend() { return the_backend(); }

namespace {
unsigned clean_start_count = 0;
}  // namespace

unsigned detail::clean_starts() { return clean_start_count; }

void reset_services() {
  // Menus that windows own are destroyed first, while the window list still holds their handles.
  for (auto& [hwnd, w] : state().windows)
    if (w.own_menu) destroy_menu(w.menu);
  state() = State{};
  // The count lives outside State, so it survives the reset and shows that one took place.
  ++clean_start_count;
  detail::reset_drops();
  reset_menus();
  gdi::set_display_aspect(1, 1);
  SetCursor(LoadCursor(0, IDC_ARROW));
}

}  // namespace win
