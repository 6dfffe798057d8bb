// The message loop: the queue, the loops that empty it, the input back ends report for the
// main window, key state and accelerators.
#include <algorithm>

#include "platform/user/menu.h"
#include "platform/user/message_loop.h"
#include "platform/user/shellapi.h"
#include "platform/user/user_internal.h"

namespace win {

// Input reaches window procedures in two steps. Back ends queue closures, and run_input runs them
// later, when they check the window as it then is and post messages to the queue in State.
// GetMessage takes from the front of that queue and reports quit, then painting, only once it is
// empty. While a modal window is up, modal_loop takes just the messages of dialogs and controls,
// and the input closures drop what is meant for the main window. Taking a message also stores its
// modifiers in State, where the key and accelerator functions read them.
void run_input() {
  State& s = state();
  while (!s.input.empty()) {
    auto action = std::move(s.input.front());
    // The action leaves the queue before it runs, because it may queue more input or come back
    // into run_input, which would otherwise run it again.
    s.input.pop_front();
    action();
  }
}

void queue_input(std::function<void()> action) { state().input.push_back(std::move(action)); }

void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers) {
  state().queue.push_back({MSG{hwnd, message, wParam, lParam}, modifiers});
}

void wait_for_input() {
  // A negative timeout means no timer has anything to post, and a negative fd means nothing to
  // watch. A timer due in 40 ms still needs the timed wait, even with no descriptor.
  int timeout = next_timer_in();
  int fd = watch_descriptor();
  if (timeout < 0 && fd < 0) the_backend().wait_input();
  else the_backend().wait_input_for(timeout, fd);
}

HWND window_to_paint() {
  for (auto& [hwnd, w] : state().windows)
    if (w.visible && w.invalid && !w.destroying) return hwnd;
  return 0;
}

// Sends WM_PAINT. A procedure that ignores it gets no further one until the next
// invalidation, rather than an endless stream of them.
void deliver_paint(HWND hwnd) {
  TopWindow* w = find_window(hwnd);
  if (!w) return;
  // The count of paints begun is compared, not the invalid flag: a procedure may paint and
  // invalidate again in one call, and that new request must survive.
  long before = w->paints_begun;
  WNDPROC proc = w->proc;
  proc(hwnd, WM_PAINT, 0, 0);
  // The procedure may have destroyed its window, so the old pointer must not be used after the
  // call.
  w = find_window(hwnd);
  if (w && w->paints_begun == before) {
    w->invalid = false;
    w->erase = false;
  }
}

namespace {

bool is_dialog_side(HWND hwnd) { return find_dialog(hwnd) || find_control(hwnd); }

}  // namespace

bool modal_active() { return state().modal_depth > 0; }

namespace detail {

void modal_loop(const std::function<bool()>& done) {
  State& s = state();
  // A depth, not a flag: when a nested modal loop ends, the outer one still counts as modal.
  ++s.modal_depth;
  while (!done()) {
    run_input();
    // The input just run may have closed the modal window. Without this second test the loop could
    // go on to wait for input that never comes.
    if (done()) break;
    // Timers and watches of the main window post for the outer loop, which takes them.
    post_due_timers();
    post_file_changes();
    // Only the modal windows' own messages are taken now; the rest keep their order and
    // wait for the outer loop.
    auto it = std::find_if(s.queue.begin(), s.queue.end(),
                           [](const Queued& q) { return is_dialog_side(q.msg.hwnd); });
    if (it != s.queue.end()) {
      // The message is copied and erased before dispatch, since its procedure may post or run a
      // nested loop, and either changes the queue.
      Queued q = *it;
      s.queue.erase(it);
      s.modifiers = q.modifiers;
      DispatchMessage(&q.msg);
      continue;
    }
    // Top-level windows go on repainting behind the modal window, once no dialog message is
    // waiting.
    if (HWND p = window_to_paint()) {
      deliver_paint(p);
      continue;
    }
    wait_for_input();
  }
  --s.modal_depth;
}

}  // namespace detail

namespace input {

void key(HWND hwnd, WORD vk, unsigned modifiers) {
  queue_input([=] {
    TopWindow* w = find_window(hwnd);
    if (!w || !w->enabled || modal_active()) return;
    post(hwnd, WM_KEYDOWN, vk, 1, modifiers);
  });
}

namespace {

// Each coordinate keeps its low 16 bits: x = -3, y = 5 packs to 0x0005FFFD, from which
// GET_X_LPARAM reads -3 again.
LPARAM point(int x, int y) { return LPARAM(MAKELONG(WORD(low16(x)), WORD(low16(y)))); }

WPARAM mouse_keys(bool left_down, unsigned modifiers) {
  return WPARAM((left_down ? MK_LBUTTON : 0) | ((modifiers & KEY_SHIFT) ? MK_SHIFT : 0) |
                ((modifiers & KEY_CTRL) ? MK_CONTROL : 0));
}

bool takes_mouse(HWND hwnd) {
  TopWindow* w = find_window(hwnd);
  return w && w->enabled && !modal_active();
}

}  // namespace

void mouse_wheel(HWND hwnd, int x, int y, int delta, unsigned modifiers) {
  queue_input([=] {
    if (!takes_mouse(hwnd) || delta == 0) return;
    // Clamping keeps the direction of a very large turn: 40000 becomes 32767, where plain cutting
    // to 16 bits would give -25536.
    post(hwnd, WM_MOUSEWHEEL, WPARAM(low16(std::clamp(delta, -32768, 32767))), point(x, y),
         modifiers);
  });
}

void mouse_button(HWND hwnd, int x, int y, bool down, unsigned modifiers) {
  queue_input([=] {
    if (!takes_mouse(hwnd)) return;
    post(hwnd, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, mouse_keys(down, modifiers), point(x, y),
         modifiers);
  });
}

void mouse_move(HWND hwnd, int x, int y, bool left_down, unsigned modifiers) {
  queue_input([=] {
    if (!takes_mouse(hwnd)) return;
    // Just the newest message is compared, so a move never passes a click: move, press, move stays
    // three messages, while move, move becomes one.
    State& s = state();
    // Only where the pointer is now matters: a move still waiting is replaced.
    if (!s.queue.empty() && s.queue.back().msg.hwnd == hwnd &&
        s.queue.back().msg.message == WM_MOUSEMOVE)
      s.queue.pop_back();
    post(hwnd, WM_MOUSEMOVE, mouse_keys(left_down, modifiers), point(x, y), modifiers);
  });
}

void menu_command(HWND hwnd, int id) {
  queue_input([=] {
    TopWindow* w = find_window(hwnd);
    if (!w || !w->enabled || modal_active()) return;
    // The item is looked up when the action runs, so one grayed since the choice was made posts
    // nothing.
    const MenuItem* item = find_menu_item(w->menu, id);
    if (!item || item->grayed() || item->disabled()) return;
    post(hwnd, WM_COMMAND, WPARAM(id), 0);
  });
}

void close(HWND hwnd) {
  queue_input([=] {
    TopWindow* w = find_window(hwnd);
    if (!w || !w->enabled || modal_active()) return;
    post(hwnd, WM_CLOSE, 0, 0);
  });
}

void files_dropped(HWND hwnd, const std::vector<std::string>& paths) {
  queue_input([=] {
    TopWindow* w = find_window(hwnd);
    if (!w || !w->enabled || modal_active() || paths.empty() || !detail::accepts_files(hwnd))
      return;
    // The drop handle is made only after the checks pass, because its names stay stored until
    // DragFinish.
    post(hwnd, WM_DROPFILES, detail::new_drop(paths), 0);
  });
}

}  // namespace input
}  // namespace win

using win::state;

LPARAM text_param(const char* text) {
  win::State& s = state();
  // Addresses are compared, not characters, so sending the same buffer again reuses its number
  // instead of taking another slot.
  for (size_t i = 0; i < s.text_params.size(); ++i)
    if (s.text_params[i] == text) return LPARAM(win::kTextParamTag | uint32_t(i));
  size_t slot;
  if (s.text_params.size() < win::kTextParamSlots) {
    slot = s.text_params.size();
    s.text_params.push_back(text);
  } else {
    // With all slots taken they are reused in turn, so a number stands for its text only until its
    // slot comes round again.
    slot = s.next_text_param;
    s.next_text_param = (s.next_text_param + 1) % win::kTextParamSlots;
    s.text_params[slot] = text;
  }
  return LPARAM(win::kTextParamTag | uint32_t(slot));
}

const char* param_text(LPARAM lParam) {
  uint32_t v = uint32_t(lParam);
  // The top byte must be the tag; the low 24 bits are the slot.
  if ((v & 0xFF00'0000) != win::kTextParamTag) return nullptr;
  size_t slot = v & 0x00FF'FFFF;
  return slot < state().text_params.size() ? state().text_params[slot] : nullptr;
}

// ---- messages and repaint --------------------------------------------------------------------

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
  // The window and range arguments have no effect: the front message is returned whatever it is.
  win::State& s = state();
  for (;;) {
    win::run_input();
    win::post_due_timers();
    win::post_file_changes();
    if (!s.queue.empty()) {
      win::Queued q = s.queue.front();
      s.queue.pop_front();
      s.modifiers = q.modifiers;
      // A key counts as down only while its WM_KEYDOWN is the latest message taken here; any other
      // message resets this to 0.
      s.key_down = q.msg.message == WM_KEYDOWN ? q.msg.wParam : 0;
      if (msg) *msg = q.msg;
      return 1;
    }
    // Messages still queued are delivered before the quit. The flag is cleared so that a later
    // loop can run.
    if (s.quit) {
      s.quit = false;
      if (msg) *msg = MSG{0, WM_QUIT, WPARAM(s.quit_code), 0};
      return 0;
    }
    // The window stays invalid here. The message has to reach DispatchMessage, or the same window
    // is reported again whenever the queue is empty.
    if (HWND p = win::window_to_paint()) {
      if (msg) *msg = MSG{p, WM_PAINT, 0, 0};
      return 1;
    }
    win::wait_for_input();
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return 0;
  WORD vk = msg->wParam;
  unsigned mods = state().modifiers;
  int c = -1;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl wins over Shift: Ctrl+C gives 67 - 65 + 1 = 3, while C alone gives 67 - 65 + 97 = 99,
    // 'c'.
    if (mods & win::KEY_CTRL) c = vk - 'A' + 1;
    else c = (mods & win::KEY_SHIFT) ? vk : vk - 'A' + 'a';
  } else if ((vk >= '0' && vk <= '9') || vk == ' ' || vk == VK_RETURN || vk == VK_ESCAPE ||
             vk == VK_BACK) {
    c = vk;
  }
  if (c < 0) return 0;
  // The character joins the end of the queue, behind messages already waiting, with the modifiers
  // of its key.
  win::post(msg->hwnd, WM_CHAR, WPARAM(c), msg->lParam, mods);
  return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (win::TopWindow* w = win::find_window(msg->hwnd)) {
    if (msg->message == WM_PAINT) {
      win::deliver_paint(msg->hwnd);
      return 0;
    }
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handle 0 is accepted: GetMessage returns such a message, but dispatching it reaches no
  // procedure.
  if (hwnd != 0 && !win::is_window(hwnd)) return 0;
  win::post(hwnd, message, wParam, lParam);
  return 1;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every kind of window carries its procedure: the program's for top-level windows, the
  // dialog manager's for dialog boxes and controls.
  WNDPROC proc = nullptr;
  if (win::TopWindow* w = win::find_window(hwnd)) {
    proc = w->proc;
  } else if (win::ModalDialog* d = win::find_dialog(hwnd)) {
    proc = d->window_proc;
  } else if (auto c = state().controls.find(hwnd); c != state().controls.end()) {
    proc = c->second.proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exit_code) {
  state().quit = true;
  state().quit_code = exit_code;
}

// ---- accelerators ----------------------------------------------------------------------------

int GetKeyState(int vk) {
  unsigned mods = state().modifiers;
  // key_down is 0 when no key message is current, so without the vk != 0 test key 0 would read as
  // down.
  bool down = (vk == VK_SHIFT && (mods & win::KEY_SHIFT)) ||
              (vk == VK_CONTROL && (mods & win::KEY_CTRL)) ||
              (vk == VK_MENU && (mods & win::KEY_ALT)) || (vk != 0 && vk == state().key_down);
  return down ? int(low16(0x8000)) : 0;
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
  if (!name || IS_INTRESOURCE(name)) return 0;
  for (const auto& table : win::resources().accelerators)
    if (win::same_name(table.name, name)) {
      HACCEL h = win::kAccelTag | state().next_handle++;
      // The handle points into the registered tables, so these must outlive it. Loading a name
      // twice gives two handles.
      state().accelerators[h] = &table;
      return h;
    }
  return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!msg || !win::find_window(hwnd)) return 0;
  auto it = state().accelerators.find(table);
  if (it == state().accelerators.end()) return 0;
  unsigned mods = state().modifiers;
  for (const ACCEL& a : it->second->entries) {
    bool match;
    if (a.fVirt & FVIRTKEY) {
      // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
      match = msg->message == WM_KEYDOWN && msg->wParam == a.key &&
              bool(a.fVirt & FSHIFT) == bool(mods & win::KEY_SHIFT) &&
              bool(a.fVirt & FCONTROL) == bool(mods & win::KEY_CTRL) &&
              bool(a.fVirt & FALT) == bool(mods & win::KEY_ALT);
    } else {
      match = msg->message == WM_CHAR && msg->wParam == a.key;
    }
    if (match) {
      // The command is handled before this returns, and the first matching entry wins. The 1 in
      // the high word of lParam tells it from a menu command, which posts 0.
      SendMessage(hwnd, WM_COMMAND, WPARAM(a.cmd), LPARAM(MAKELONG(0, 1)));
      return 1;
    }
  }
  return 0;
}
