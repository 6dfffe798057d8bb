// Shared by the files of the window services: the state they keep, one record per kind of
// window, and the helpers more than one of them uses.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_watch.h"
#include "platform/user/backend.h"

namespace win {

constexpr uint32_t kAccelTag = 0x0600'0000;
constexpr uint32_t kIconTag = 0x0700'0000;
constexpr uint32_t kTextParamTag = 0x7E00'0000;
constexpr size_t kTextParamSlots = 64;
constexpr int kDefaultEditLimit = 30000;
constexpr int kMaxClientSide = 16384;  // keeps a framebuffer within reason

struct WindowClass {
  WNDCLASS wc;
  std::string name;
  std::string menu_name;
};

// A top-level window.
struct TopWindow {
  std::string text;
  DWORD style = 0;
  bool enabled = true;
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
};

// A dialog box. Its view is the one shape of the dialog: caption, focus and the controls'
// records live there, and back ends read it by reference.
struct ModalDialog {
  DialogView view;
  WNDPROC window_proc = nullptr;  // the dialog manager's, which calls proc
  DLGPROC proc = nullptr;
  bool enabled = true;
  bool shown = false;
  bool ended = false;
  int result = 0;
};

// Where a control belongs, and the procedure of its kind (the dialog manager's).
struct ControlSlot {
  HWND dialog = 0;
  WNDPROC proc = nullptr;
};

// SetWindowText on a dialog box or a control, sent to the procedure of its kind: the text
// (lParam as text_param) goes in without reaching the dialog procedure. Above the program's
// message numbers.
constexpr UINT kSetOwnText = 0xC000;

// A running timer of a window.
struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 1;  // milliseconds
  DWORD due = 0;    // on the services' clock
};

// The file a window watches.
struct Watch {
  HWND hwnd = 0;
  std::unique_ptr<kernel::FileWatch> watch;
};

struct Queued {
  MSG msg;
  unsigned modifiers = 0;
};

// Everything the services keep between calls; a clean start is State{}. The back end and
// the registered resources are kept apart, as a clean start keeps them.
struct State {
  std::map<std::string, WindowClass> classes;  // by upper-case name
  std::map<HWND, TopWindow> windows;
  std::map<HWND, ModalDialog> dialogs;
  std::map<HWND, ControlSlot> controls;
  HWND next_hwnd = 0x0100;
  std::deque<Queued> queue;
  std::deque<std::function<void()>> input;
  bool quit = false;
  int quit_code = 0;
  unsigned modifiers = 0;  // of the key message being handled
  WORD key_down = 0;
  std::map<HACCEL, const res::Accelerators*> accelerators;
  std::map<HICON, const res::Icon*> icons;
  uint32_t next_handle = 1;
  std::vector<gdi::Device*> paint_devices;
  std::vector<const char*> text_params;
  size_t next_text_param = 0;
  int modal_depth = 0;
  std::set<int> open_boxes;
  int next_box = 1;
  std::vector<Timer> timers;
  std::vector<Watch> watches;
};

State& state();
Backend& the_backend();

std::string upper(std::string_view s);
bool same_name(const char* a, const char* b);
// The record behind a handle, or null when the handle names no window of that kind.
TopWindow* find_window(HWND hwnd);
ModalDialog* find_dialog(HWND hwnd);
ControlView* find_control(HWND hwnd, HWND* dialog = nullptr);
bool is_window(HWND hwnd);  // of any kind
HWND new_hwnd();

// The files build on each other in this order, each calling only those before it: this
// state (user.cpp), the message loop (message_loop.cpp), windows and paint (window.cpp),
// dialogs and message boxes (dialog.cpp), the open dialog (commdlg.cpp). Messages reach a
// later file's windows through the procedures its records carry.

// The timers and watched files (timer.cpp, file_change.cpp) use only this state and post();
// the loops ask them before they wait.

// the message loop
void run_input();
void queue_input(std::function<void()> action);
void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers = 0);
// The visible window that needs painting next (0: none), and WM_PAINT sent to one.
HWND window_to_paint();
void deliver_paint(HWND hwnd);
// Waits for the back end: with a timer running or a file watched, only until the next timer
// is due or the watch has news.
void wait_for_input();

// WM_TIMER of every due timer and WM_FILECHANGE of every watch with news posted; the timers
// and the watch of a window that is gone dropped. Milliseconds until the next timer is due
// (-1: none) and the descriptor a watch waits on (-1: none), for the wait.
void post_due_timers();
int next_timer_in();
void post_file_changes();
int watch_descriptor();

}  // namespace win

namespace win::detail {

// Runs a modal window's message loop until done() holds: queued input is acted on, messages
// posted to dialogs are dispatched, windows that need it are painted, and otherwise the back
// end waits for input. Messages posted to other windows wait for the outer loop.
void modal_loop(const std::function<bool()>& done);

// How many clean starts (reset_services) there have been: state kept outside State, such as
// the open dialog's, is forgotten when this number has changed.
unsigned clean_starts();

// Dropped files: whether a window called DragAcceptFiles, a new drop handle holding the
// names, and a clean slate for reset_services.
bool accepts_files(HWND hwnd);
WPARAM new_drop(std::vector<std::string> names);
void reset_drops();

}  // namespace win::detail
