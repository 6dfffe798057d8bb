// The back end of the window services: what a person sees and does.
//
// The services of user.h and commdlg.h keep every window, dialog and message box as data and
// run the message loops themselves; a back end only shows that data and turns the person's
// actions into input. The back ends: the scripted headless user of the tests
// (headless/headless.h), the desktop (FLTK; on Windows the Win32 API), the web page, and the
// silent default that shows nothing (silent_backend.h). One back end is installed at a time.
//
// Rules every back end follows:
//  - All calls come on the one thread of the message loop. A back end never calls a window
//    procedure or a dialog procedure itself; it reports what the person did through the
//    functions of win::input below, which only queue the input. The services act on it after
//    wait_input() has returned, so nothing of the program runs inside the back end's calls
//    (for a toolkit: nothing runs inside its callbacks).
//  - Texts are code page 1251 as the program wrote them; a back end that shows them converts
//    them with cp::cp1251_to_utf8 and turns typed text back with cp::utf8_to_cp1251.
//  - Modal windows (dialog boxes, message boxes, the open dialog) are shown by a begin call
//    and stay up until the back end reports their end (or, for dialog boxes, until
//    close_dialog). While one is up the services keep running their own loop, so the main
//    window still gets repaints; the services ignore key, menu, close and drop input for the
//    main window meanwhile, as its owner is disabled.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/user.h"

namespace win {

// Modifier keys held with a key press.
enum : unsigned { KEY_SHIFT = 1, KEY_CTRL = 2, KEY_ALT = 4 };

// A top-level window as the back end creates it.
struct WindowView {
  HWND hwnd = 0;
  std::string caption;
  DWORD style = 0;
  int client_width = 0, client_height = 0;  // pixels
  HMENU menu = 0;                           // 0: no menu; read it with win::menu_bar
  HICON icon = 0;                           // the class icon; read it with win::icon_resource
};

// One control of a dialog box, as it is now.
struct ControlView {
  HWND hwnd = 0;
  int id = -1;
  std::string class_name;            // "BUTTON", "EDIT" or "STATIC"
  DWORD style = 0;                   // BS_DEFPUSHBUTTON, SS_RIGHT, SS_ICON, WS_TABSTOP, ...
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string text;                  // an SS_ICON static: the icon resource's name
  bool enabled = true;
  int limit = 0;  // edit boxes: most characters the person may type; 0 no limit
};

// A dialog box as it is now: the services keep each open dialog in this shape and pass it
// to the back end by reference. Dialog units: a quarter of the font's average character width
// across, an eighth of its height down; the back end chooses the font's metrics.
struct DialogView {
  HWND hwnd = 0;
  HWND owner = 0;
  int template_id = 0;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the owner's client area
  std::string caption;
  std::string font;
  int point_size = 0;
  int focus_id = -1;  // the control that has the keyboard focus (the first tab stop)
  std::vector<ControlView> controls;

  const ControlView* control(int id) const {
    for (const auto& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

// A message box: the text may hold "\n" line breaks; there is always exactly one OK button.
struct MessageBoxView {
  int box = 0;     // names this box in input::message_box_closed
  HWND owner = 0;  // may be 0
  std::string text;
  std::string caption;
  UINT type = 0;  // MB_ICONHAND: the stop icon; MB_ICONINFORMATION: information
};

struct FileFilter {
  std::string text;     // shown, e.g. "Zo files (*.zo)"
  std::string pattern;  // e.g. "*.zo"; several patterns are separated by ';'
};

// The open-file dialog as the program asked for it.
struct OpenFileRequest {
  int dialog = 0;  // names this dialog in input::open_dialog_done
  HWND owner = 0;
  std::vector<FileFilter> filters;
  DWORD filter_index = 1;    // 1-based, always within the filters (1 when there are none)
  std::string initial_file;  // may be a full path, a bare name or empty
  std::string initial_dir;   // empty: the current directory
  std::string title;         // empty: the dialog's standard title
  DWORD flags = 0;           // OFN_FILEMUSTEXIST etc.: a desktop dialog honours them
};

struct OpenFileResult {
  enum class Outcome { chosen, cancelled, failed };
  Outcome outcome = Outcome::cancelled;
  std::string path;        // chosen: the full path
  DWORD filter_index = 1;  // chosen: the filter shown when the file was chosen, 1-based
  DWORD error = 0;         // failed: the dialog's error code (not 0)
};

class Backend {
 public:
  virtual ~Backend() = default;

  // GetSystemMetrics asks here: SM_CYFULLSCREEN (the height a maximised window's client area
  // could have), SM_CXFRAME/SM_CYFRAME, SM_CYCAPTION, SM_CYMENU, SM_CXSCREEN/SM_CYSCREEN.
  // Unknown indices: 0.
  virtual int system_metric(int index) = 0;

  // A top-level window was created; it is not shown until show_window. The client area has
  // the size given; if the screen cannot hold it, the back end reports the size it got with
  // input::resize once the window is shown.
  virtual void create_window(const WindowView& window) = 0;
  virtual void show_window(HWND hwnd, int cmd_show) = 0;
  // The window is gone (WM_DESTROY has been handled): remove it from the screen.
  virtual void destroy_window(HWND hwnd) = 0;
  // The caption changed (SetWindowText, WM_SETTEXT reaching DefWindowProc).
  virtual void set_caption(HWND hwnd, const std::string& caption) = 0;
  // The window's menu changed: items checked, enabled, greyed or deleted. Re-read it whole.
  virtual void menu_changed(HWND hwnd, HMENU menu) = 0;
  // A paint ended: show the client framebuffer (its size is the client size). The back end
  // copies what it needs; it also uses its copy for exposures, which need no new paint.
  virtual void present(HWND hwnd, const gdi::Framebuffer& client) = 0;
  // SetCursor changed the cursor: win::cursor_id tells IDC_ARROW from IDC_WAIT.
  virtual void set_cursor(HCURSOR cursor) = 0;
  // MessageBeep: MB_ICONHAND is the error sound; others the default sound.
  virtual void beep(UINT type) = 0;

  // A dialog box opens, after its procedure has handled WM_INITDIALOG. The back end shows
  // the controls and reports the person's actions: input::dialog_text for each change of
  // an edit box's text (the limit of the view applies), input::dialog_button for a push
  // button clicked (only enabled ones), input::dialog_key for Enter and Escape,
  // input::dialog_close for the close item of its system menu or the window's close box.
  virtual void show_dialog(const DialogView& dialog) = 0;
  // Some text or enabled state in an open dialog changed; the view is the whole dialog now.
  virtual void dialog_changed(const DialogView& dialog) = 0;
  // EndDialog was called: remove the dialog from the screen.
  virtual void close_dialog(HWND dialog) = 0;

  // Show a modal message box and, when the person closes it (OK, Enter, Escape or the close
  // box), report input::message_box_closed(box.box) and remove it from the screen.
  virtual void show_message_box(const MessageBoxView& box) = 0;

  // Run the open-file dialog and report its end once with input::open_dialog_done. A back
  // end whose dialog blocks may report before returning from this call.
  virtual void begin_open_dialog(const OpenFileRequest& request) = 0;

  // The services have nothing to do: no posted message, no window to paint. Block until the
  // person does something and report it through win::input, then return. Returning without
  // having reported anything is allowed (the services simply ask again), but a back end that
  // never reports anything must not return at once forever. A headless back end that runs
  // out of script ends the program here (closes the window) rather than block.
  virtual void wait_input() = 0;

  // As wait_input, while a timer runs or a file is watched: return also once `timeout_ms`
  // have passed (-1: no time limit) or the descriptor `fd` (-1: none) can be read. The
  // default is wait_input itself, for a back end that has neither.
  virtual void wait_input_for(int timeout_ms, int fd);
  // GetTickCount's clock in milliseconds; the default is the system's monotonic clock. A
  // scripted back end may keep its own, which only its script moves.
  virtual DWORD tick_count();
};

// Installs the back end; the services' windows, queue and handle tables are kept. With none
// installed, the services install the silent back end (silent_backend.h) on first use.
void set_backend(std::unique_ptr<Backend> backend);
Backend& backend();

// Clean platform state: no classes, windows, dialogs, queued messages, quit request, menus,
// accelerator or icon handles, no extra paint devices; the arrow cursor; a square display
// aspect. Registered resources stay (they are the program's data). The back end stays.
void reset_services();

// ---- what back ends may read ----------------------------------------------------------------
// The current state of a window, for redrawing; false for an unknown handle.
bool window_view(HWND hwnd, WindowView* out);
// The dialog box as the services keep it (the view show_dialog and dialog_changed pass), or
// null for an unknown handle. It stays valid until the dialog closes.
const DialogView* dialog_view(HWND dialog);
// The client framebuffer of a top-level window, or null.
const gdi::Framebuffer* client_framebuffer(HWND hwnd);
// The registered icon behind an icon handle, or by name; null when there is none.
const res::Icon* icon_resource(HICON icon);
const res::Icon* icon_resource(const char* name);
int live_icon_count();  // icon handles loaded and not yet destroyed
// Whether a modal window (dialog box, message box, open dialog) is up now.
bool modal_active();

// Extra devices that every paint draws onto besides the client framebuffer (a
// gdi::TraceDevice of a test, say). Erasing with the class brush goes only to the
// framebuffer, so a trace shows what the window procedure drew.
void add_paint_device(gdi::Device* device);
void remove_paint_device(gdi::Device* device);

// ---- what the person did ------------------------------------------------------------------
// Each call only queues the input; the services act on it after wait_input() returns.
// Input for a window or dialog that no longer exists is dropped.
namespace input {

// A key pressed in the main window: WM_KEYDOWN with the virtual-key code ('A'..'Z' and
// '0'..'9' for letters and digits, VK_F2, VK_INSERT, ...); GetKeyState and the
// accelerators see the modifiers (KEY_CTRL, KEY_SHIFT, KEY_ALT) while it is handled.
void key(HWND hwnd, WORD vk, unsigned modifiers);
// A menu item chosen: WM_COMMAND with its identifier. Dropped when the window's menu has
// no such item or the item is disabled or greyed.
void menu_command(HWND hwnd, int id);
// The mouse in the client area, at (x, y) client pixels, with the keys held (KEY_CTRL ...):
// a turn of the wheel (WHEEL_DELTA a notch, positive away from the person), the left
// button pressed or released, the pointer moved (with the left button held or not). A move
// waiting in the queue is replaced by the next one.
void mouse_wheel(HWND hwnd, int x, int y, int delta, unsigned modifiers);
void mouse_button(HWND hwnd, int x, int y, bool down, unsigned modifiers);
void mouse_move(HWND hwnd, int x, int y, bool left_down, unsigned modifiers);
// The window's close box or the close item of its system menu: WM_CLOSE.
void close(HWND hwnd);
// Files dropped on the window (full paths, code page 1251 where it holds them): WM_DROPFILES
// with a drop handle of the names, if the window accepts dropped files (DragAcceptFiles).
void files_dropped(HWND hwnd, const std::vector<std::string>& paths);
// The client area now has this size: WM_SIZE, and a repaint of the whole client area when
// the class asks for it (CS_HREDRAW, CS_VREDRAW) or the area grew.
void resize(HWND hwnd, int client_width, int client_height);
// The window system lost what the window showed: the whole client area is painted again.
void expose(HWND hwnd);

// An edit box's text is now `text` (code page 1251) after the person's typing; beyond the
// box's limit it is cut. If it differs from before, the dialog procedure gets EN_CHANGE.
void dialog_text(HWND dialog, int id, const std::string& text);
// A push button clicked: WM_COMMAND with its identifier, if it exists and is enabled.
void dialog_button(HWND dialog, int id);
// VK_RETURN: the default push button's identifier (IDOK without one), if it is enabled.
// VK_ESCAPE: IDCANCEL. Other keys are dropped.
void dialog_key(HWND dialog, WORD vk);
// The dialog's close box: WM_CLOSE to its procedure; if the procedure does not handle it,
// IDCANCEL as for Escape.
void dialog_close(HWND dialog);

void message_box_closed(int box);
void open_dialog_done(int dialog, const OpenFileResult& result);

}  // namespace input
}  // namespace win
