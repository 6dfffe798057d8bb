// Shared by the files of the window services: the state they keep, the records of the
// windows, and the helpers more than one of them uses.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace win {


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

State& state();
Backend& the_backend();

std::string upper(std::string_view s);
bool same_name(const char* a, const char* b);
Window* find(HWND hwnd);
Window* find(HWND hwnd, Kind kind);
HWND new_hwnd();

// windows and paint
int clamp_side(int v);
COLORREF brush_colour(HBRUSH brush, bool* ok);
WindowView view_of(HWND hwnd, const Window& w);
void set_caption(HWND hwnd, const char* text);
void invalidate(HWND hwnd, bool erase);
HWND window_to_paint();
void deliver_paint(HWND hwnd);

// the message loop
void run_input();
void queue_input(std::function<void()> action);
void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers = 0);
bool is_dialog_side(HWND hwnd);

// dialogs
DialogView dialog_view_of(HWND hwnd, const Window& d);
void dialog_changed(HWND dlg);
HWND control_of(HWND dlg, int id);
LRESULT dialog_message(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
void set_control_text(HWND ctrl, std::string text);
const res::Dialog* find_dialog_template(const char* name);

}  // namespace win

namespace win::detail {

// Runs a modal window's message loop until done() holds: queued input is acted on, messages
// posted to dialogs are dispatched, windows that need it are painted, and otherwise the back
// end waits for input. Messages posted to other windows wait for the outer loop.
void modal_loop(const std::function<bool()>& done);

// The open dialog: a number for the next one, and its result once the back end reported it.
int new_open_dialog();
std::optional<OpenFileResult> take_open_result(int dialog);  // empty while it is still up
void set_open_result(int dialog, const OpenFileResult& result);
void end_open_dialog(int dialog);

// What CommDlgExtendedError answers.
DWORD& last_dialog_error();

// Dropped files: whether a window called DragAcceptFiles, a new drop handle holding the
// names, and a clean slate for reset_services.
bool accepts_files(HWND hwnd);
WPARAM new_drop(std::vector<std::string> names);
void reset_drops();

}  // namespace win::detail
