// The Win32 back end's platform side: the views of the window services turned into the
// plain types of the Windows side (native.h), the person's actions from there turned into
// the services' input, and the record of what was shown. Includes only the platform.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/desktop.h"
#include "platform/backends/win32/native.h"
#include "platform/codepage.h"
#include "platform/user/backend.h"
#include "platform/user/cursor.h"
#include "platform/user/desktop_names.h"
#include "platform/user/menu.h"
#include "platform/user/record_log.h"

namespace win::win32 {
namespace {

// While a file is watched the loop looks at it this often: its descriptor never wakes us.
constexpr int kWatchLook = 250;  // milliseconds

std::string shown(const std::string& cp1251) { return cp::cp1251_to_utf8(cp1251); }

// A null icon, or one with no width or height, gives the empty 0 by 0 picture, so callers pass on
// whatever icon_resource returned without a test of their own. With `clear_background` the icon's
// background pixels are marked in `clear`; without it no pixel is, and the picture stays opaque.
native::IconPixels pixels_of(const res::Icon* icon, bool clear_background) {
  native::IconPixels p;
  if (!icon || icon->width <= 0 || icon->height <= 0) return p;
  p.width = icon->width;
  p.height = icon->height;
  // `clear` holds one flag a pixel in the same row order as `rgb`, so both end up with width *
  // height entries.
  p.clear = clear_background ? res::icon_background(*icon)
                             : std::vector<bool>(size_t(p.width) * size_t(p.height), false);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const COLORREF c = res::icon_colour(*icon, x, y);
      // A COLORREF keeps red in its low byte while native.h wants it in the high one, so the bytes
      // are swapped here: red 255, green 128, blue 0 becomes 0xFF8000.
      p.rgb.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
    }
  return p;
}

// Turns the menu tree into the flat list that native::set_menu takes, depth first. A popup "File"
// holding "Open" and "Exit" becomes four entries: popup, item, item, end_of_popup. `out` is only
// appended to, so one list serves all the levels.
void flatten(const std::vector<MenuItem>& level, std::vector<native::MenuEntry>& out) {
  for (const MenuItem& m : level) {
    native::MenuEntry e;
    e.text = shown(m.text);
    e.id = m.id;
    e.checked = m.checked();
    e.grayed = m.grayed();
    e.disabled = m.disabled();
    e.kind = m.kind == res::MenuKind::separator ? native::MenuEntry::separator
             : m.kind == res::MenuKind::popup   ? native::MenuEntry::popup
                                                : native::MenuEntry::item;
    out.push_back(e);
    if (e.kind == native::MenuEntry::popup) {
      flatten(m.items, out);
      // Written even for a popup without items; without it the entries after the popup would count
      // as its own.
      out.push_back({native::MenuEntry::end_of_popup, {}, 0, false, false, false});
    }
  }
}

// Writes the same tree to the record, a line an entry, indented by two spaces a level;
// menu_changed starts at depth 1. Only plain items show their identifier, and a separator is just
// "---" without states.
void record_menu(const std::vector<MenuItem>& level, int depth) {
  for (const MenuItem& m : level) {
    std::string line = "menuitem " + std::string(size_t(depth) * 2, ' ');
    if (m.kind == res::MenuKind::separator) {
      record(line + "---");
      continue;
    }
    line += one_line(shown(m.text));
    if (m.kind == res::MenuKind::item) line += " #" + std::to_string(m.id);
    if (m.checked()) line += " checked";
    if (m.grayed()) line += " grayed";
    if (m.disabled()) line += " disabled";
    record(line);
    record_menu(m.items, depth + 1);
  }
}

// Copies a dialog's view into the plain types, with its texts turned from code page 1251 into
// UTF-8. Both show_dialog and dialog_changed build the whole description anew, so the Windows side
// gets the full state each time and not a difference.
native::Dialog dialog_of(const DialogView& view) {
  native::Dialog d;
  d.owner = view.owner;
  d.style = view.style;
  d.x = view.x;
  d.y = view.y;
  d.cx = view.cx;
  d.cy = view.cy;
  d.caption = shown(view.caption);
  d.font = shown(view.font);
  d.point_size = view.point_size;
  d.focus_id = view.focus_id;
  for (const ControlView& c : view.controls) {
    native::Control n;
    n.class_name = c.class_name;
    n.style = c.style;
    n.id = c.id;
    n.x = c.x;
    n.y = c.y;
    n.cx = c.cx;
    n.cy = c.cy;
    n.enabled = c.enabled;
    n.limit = c.limit;
    // For an icon static the text is the name of an icon resource and not something to display, so
    // it is looked up and leaves `n.text` empty. A name that finds no icon gives an empty picture.
    if (c.class_name == "STATIC" && (c.style & SS_TYPEMASK) == SS_ICON)
      n.icon = pixels_of(icon_resource(c.text.c_str()), false);
    else n.text = shown(c.text);
    d.controls.push_back(std::move(n));
  }
  return d;
}

// Joins the two directions. The services call the overrides, which convert and pass on to native;
// the person's actions come back through the functions of events(), which queue input and set
// `reported_`. That flag is what ends a wait, so whatever queues input outside those functions
// while a system window is up has to set it too.
class Win32Backend final : public Backend {
 public:
  explicit Win32Backend(std::vector<std::string> open_at_start)
      : open_at_start_(std::move(open_at_start)) {}

  // The functions capture `this`, so the back end must stay at one address for as long as the
  // Windows side may call them. Each queues its input first and then notes it, so that a wait
  // which ends finds the input there.
  native::Events events() {
    native::Events e;
    auto note = [this] { reported_ = true; };
    e.key = [note](native::Key w, unsigned vk, unsigned mods) {
      input::key(HWND(w), WORD(vk), mods);
      note();
    };
    e.command = [note](native::Key w, int id) {
      record("menu_command " + std::to_string(id));
      input::menu_command(HWND(w), id);
      note();
    };
    e.close = [note](native::Key w) {
      input::close(HWND(w));
      note();
    };
    e.resized = [note](native::Key w, int cw, int ch) {
      record("resize " + std::to_string(cw) + " " + std::to_string(ch));
      input::resize(HWND(w), cw, ch);
      note();
    };
    e.dropped = [note](native::Key w, std::vector<std::string> paths) {
      // The paths arrive by value, so they can be rewritten in place into the names the program
      // uses before they are queued.
      for (std::string& p : paths) p = name_for_program(p);
      record("drop " + std::to_string(paths.size()));
      input::files_dropped(HWND(w), paths);
      note();
    };
    e.wheel = [note](native::Key w, int x, int y, int delta, unsigned mods) {
      input::mouse_wheel(HWND(w), x, y, delta, mods);
      note();
    };
    e.button = [note](native::Key w, int x, int y, bool down, unsigned mods) {
      input::mouse_button(HWND(w), x, y, down, mods);
      note();
    };
    e.move = [note](native::Key w, int x, int y, bool left, unsigned mods) {
      input::mouse_move(HWND(w), x, y, left, mods);
      note();
    };
    e.dialog_text = [note](native::Key d, int id, std::string text) {
      // The way back of shown(): the edit's text comes in UTF-8 and the program holds it in code
      // page 1251.
      input::dialog_text(HWND(d), id, cp::utf8_to_cp1251(text));
      note();
    };
    e.dialog_button = [note](native::Key d, int id) {
      record("dialog_button " + std::to_string(id));
      input::dialog_button(HWND(d), id);
      note();
    };
    e.dialog_key = [note](native::Key d, unsigned vk) {
      record("dialog_key " + std::to_string(vk));
      input::dialog_key(HWND(d), WORD(vk));
      note();
    };
    e.dialog_close = [note](native::Key d) {
      input::dialog_close(HWND(d));
      note();
    };
    return e;
  }

  int system_metric(int index) override { return native::system_metric(index); }

  void create_window(const WindowView& view) override {
    const std::string caption = shown(view.caption);
    record("create " + std::to_string(view.client_width) + " " +
           std::to_string(view.client_height) + " " + caption);
    const res::Icon* icon = icon_resource(view.icon);
    if (icon)
      record(std::string("icon ") + icon->name + " " + std::to_string(icon->width) + "x" +
             std::to_string(icon->height));
    // The window has to exist before its menu, since menu_changed addresses it by the same handle.
    native::create_window(view.hwnd, caption, view.client_width, view.client_height,
                          pixels_of(icon, true));
    if (view.menu) menu_changed(view.hwnd, view.menu);
  }

  void show_window(HWND hwnd, int cmd_show) override {
    int cw = 0, ch = 0, x = 0, y = 0;
    native::show_window(hwnd, cmd_show, &cw, &ch);
    native::client_origin(hwnd, &x, &y);
    // The client area's place on the screen, for the tests' screenshots.
    record("show " + std::to_string(x) + " " + std::to_string(y) + " client " + std::to_string(cw) +
           " " + std::to_string(ch));
    // A window shown minimized, or not yet laid out by the system, has no client area yet;
    // its real size comes with WM_SIZE.
    WindowView view;
    if (cw > 0 && ch > 0 && window_view(hwnd, &view) &&
        (view.client_width != cw || view.client_height != ch))
      input::resize(hwnd, cw, ch);
    // The files given at start wait for the first window shown. Clearing the list keeps a later
    // show_window from dropping them again. They are already names as the program holds them, so
    // they skip the name_for_program step of a real drop.
    if (!open_at_start_.empty()) {
      input::files_dropped(hwnd, open_at_start_);
      open_at_start_.clear();
    }
  }

  void destroy_window(HWND hwnd) override {
    native::destroy_window(hwnd);
    record("destroy");
  }

  void set_caption(HWND hwnd, const std::string& caption) override {
    native::set_caption(hwnd, shown(caption));
    record("caption " + shown(caption));
  }

  void menu_changed(HWND hwnd, HMENU menu) override {
    const std::vector<MenuItem>* bar = menu_bar(menu);
    std::vector<native::MenuEntry> entries;
    // A handle without a menu bar leaves the list empty, and that empty list is still sent on.
    if (bar) flatten(*bar, entries);
    native::set_menu(hwnd, entries);
    if (recording()) {
      record("menu");
      if (bar) record_menu(*bar, 1);
    }
  }

  void present(HWND hwnd, const gdi::Framebuffer& client) override {
    // The framebuffer goes over as bare bytes, so its layout must be the one native::present
    // expects: three bytes a pixel, R, G, B, row by row.
    native::present(hwnd, client.pixels().data(), client.width(), client.height());
    if (recording()) {
      // Where this frame went on the screen, for the tests' screenshots: the place at show
      // time may not be the final one.
      int x = 0, y = 0;
      native::client_origin(hwnd, &x, &y);
      record("client " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(client.width()) + " " + std::to_string(client.height()));
    }
    record("present " + std::to_string(client.width()) + " " + std::to_string(client.height()));
  }

  void set_cursor(HCURSOR cursor) override {
    const int id = cursor_id(cursor);
    // Only the hourglass is told apart; any other cursor counts as not waiting, though the record
    // keeps its identifier.
    native::set_wait_cursor(id == IDC_WAIT);
    record("cursor " + std::to_string(id));
  }

  void beep(UINT type) override {
    native::beep(type == MB_ICONHAND);
    record("beep " + std::to_string(type));
  }

  void show_dialog(const DialogView& dialog) override {
    record("dialog " + std::to_string(dialog.template_id) + " " + shown(dialog.caption));
    if (!native::show_dialog(dialog.hwnd, dialog_of(dialog))) {
      // The system refused the template: the dialog ends as if cancelled.
      record("dialog_failed");
      input::dialog_key(dialog.hwnd, VK_ESCAPE);
      // This Escape did not come through events(), so the flag is set by hand; otherwise the next
      // wait could block with the input already queued.
      reported_ = true;
    }
  }

  void dialog_changed(const DialogView& dialog) override {
    native::dialog_changed(dialog.hwnd, dialog_of(dialog));
  }

  void close_dialog(HWND dialog) override {
    native::close_dialog(dialog);
    record("dialog_closed");
  }

  void show_message_box(const MessageBoxView& box) override {
    // The icon is a value in bits 4 to 7 and not a set of flags, so it is masked out and compared
    // whole: a type of 0x11 gives 0x10, MB_ICONHAND, whatever the button bits say. Other icons are
    // recorded as "none" and shown without one.
    const bool stop = (box.type & 0xF0) == MB_ICONHAND;
    const bool information = (box.type & 0xF0) == MB_ICONINFORMATION;
    record(std::string("box ") +
           (stop          ? "stop"
            : information ? "information"
                          : "none") +
           " " + one_line(shown(box.caption)) + " | " + one_line(shown(box.text)));
    // Blocks until the person closes the box, so the lines below already report the answer. The
    // box has closed by the time its input is queued.
    native::message_box(box.owner, shown(box.text), shown(box.caption), stop, information);
    record("box_closed");
    input::message_box_closed(box.box);
    reported_ = true;
  }

  // Despite its name this returns only when the system's dialog is closed. The outcome is then
  // queued as input for `request.dialog`, as with a message box, and not returned.
  void begin_open_dialog(const OpenFileRequest& request) override {
    native::OpenRequest r;
    r.owner = request.owner;
    std::string line = "open_dialog filter_index=" + std::to_string(request.filter_index) +
                       " file=" + shown(request.initial_file) + " filters=";
    for (const FileFilter& f : request.filters) {
      r.filters.push_back({shown(f.text), f.pattern});
      line += shown(f.text) + ";";
    }
    record(line);
    r.filter_index = request.filter_index;
    r.initial_file = shown(request.initial_file);
    r.initial_dir = shown(request.initial_dir);
    r.title = shown(request.title);
    r.flags = request.flags;
    const native::OpenResult got = native::open_dialog(r);
    OpenFileResult result;
    // The two enumerations are matched by name and not cast, so their orders may differ; whatever
    // is neither chosen nor failed counts as cancelled.
    result.outcome = got.outcome == native::OpenResult::chosen ? OpenFileResult::Outcome::chosen
                     : got.outcome == native::OpenResult::failed
                         ? OpenFileResult::Outcome::failed
                         : OpenFileResult::Outcome::cancelled;
    // The program gets its own form of the name, while the record line below keeps the path as the
    // system gave it.
    result.path = name_for_program(got.path);
    result.filter_index = got.filter_index;
    result.error = got.error;
    const char* how = got.outcome == native::OpenResult::chosen   ? "chosen"
                      : got.outcome == native::OpenResult::failed ? "failed"
                                                                  : "cancelled";
    record(std::string("open_done ") + how + " " + std::to_string(result.filter_index) + " " +
           got.path);
    input::open_dialog_done(request.dialog, result);
    reported_ = true;
  }

  void wait_input() override { wait_for(-1); }

  // With a file to watch, no wait lasts longer than kWatchLook: -1 (no limit) and 1000 both become
  // 250, while 100 stays 100. Without one (`fd` below 0) the timeout is passed on unchanged.
  void wait_input_for(int timeout_ms, int fd) override {
    if (fd >= 0 && (timeout_ms < 0 || timeout_ms > kWatchLook)) timeout_ms = kWatchLook;
    wait_for(timeout_ms);
  }

 private:
  void wait_for(int timeout_ms) {
    // Input may have been queued since the last wait, for instance by a message box that closed.
    // Then this returns at once and uses up the flag, so that one report ends one wait.
    if (reported_) {
      reported_ = false;
      return;
    }
    // The function lets native::wait see the flag that the events set while it handles messages.
    // It is cleared afterwards, also when the time ran out.
    native::wait(timeout_ms, [this] { return reported_; });
    reported_ = false;
  }

  bool reported_ = false;
  std::vector<std::string> open_at_start_;
};

}  // namespace
}  // namespace win::win32

bool install_desktop_backend(std::vector<std::string> open_at_start) {
  using namespace win::win32;
  auto backend = std::make_unique<Win32Backend>(std::move(open_at_start));
  // The events hold the back end's address. The object lives on the heap, so moving the unique_ptr
  // below leaves that address as it is. When the system refuses, neither the record is opened nor
  // a back end set.
  if (!native::start(backend->events())) return false;
  win::open_record_from_environment();
  // Ownership passes to the services here; `backend` is empty afterwards.
  win::set_backend(std::move(backend));
  return true;
}
