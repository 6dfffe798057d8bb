// The headless back end: a scripted user in front of an invisible screen.
//
// A test writes down what the person does, then runs the program (or its own loop). The
// person's actions for the main window form one queue, taken in order whenever the program
// waits for input and no modal window is up. Each modal window that opens takes the next
// answer of its own kind: dialog boxes from next_dialog(), message boxes from
// next_message_box(), open dialogs from next_open_dialog(). Everything shown is recorded in
// order: the event log, and one record per kind.
//
// Nothing hangs: when the main queue is exhausted while the program waits, the user closes
// the main window (WM_CLOSE; if that does not end it, DestroyWindow; then a quit message).
// A dialog box or message box without an answer, or whose answer ran out, is closed with
// Escape/OK and recorded as unanswered; an open dialog without one is cancelled.
//
//   auto& user = win::Headless::install();
//   user.key('O', win::KEY_CTRL);
//   user.next_open_dialog().choose("/tmp/a.zo", 2);
//   user.next_dialog().type(403, "150").press(IDOK);
//   user.menu(316);
//   WinMain(1, 0, "", SW_SHOWNORMAL);
//   EXPECT_EQ(user.boxes().size(), 0u);
//
// All texts are code page 1251, as the program wrote them; compare with CP1251("...") or
// convert with cp::cp1251_to_utf8.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/output/trace.h"
#include "platform/user/backend.h"

namespace win {

// ---- scripts -------------------------------------------------------------------------------

// What the user does with the main window while a modal window is up: only the window
// system's repaint requests reach it then.
struct Expose {};
struct Resize {
  int width = 0, height = 0;
};
struct Snapshot {
  std::string label;
};  // record caption, menu and dialog state now

// The builder every script shares: each call appends one step and returns the script, and
// the steps any script may hold (repaint requests and snapshots) are written here once.
template <class Self, class Step, class Steps = std::vector<Step>>
class Script {
 public:
  Self& expose() { return add(Expose{}); }  // the main window is to be painted again
  Self& resize(int width, int height) { return add(Resize{width, height}); }
  Self& snapshot(std::string label) { return add(Snapshot{std::move(label)}); }

  Steps steps;

 protected:
  // Built in place: a step moved in through a variant temporary makes GCC warn of
  // uninitialised strings that are not.
  template <class T>
  Self& add(T&& step) {
    steps.emplace_back(std::in_place_type<std::decay_t<T>>, std::forward<T>(step));
    return static_cast<Self&>(*this);
  }
};

// The steps of a dialog box's script.
namespace dialog_step {
struct Keystroke {
  int id = 0;
  char c = 0;
};
struct SetText {
  int id = 0;
  std::string text;
};
struct Press {
  int id = 0;
};
struct Key {
  WORD vk = 0;
};
struct Close {};
using Step = std::variant<Keystroke, SetText, Press, Key, Close, Snapshot, Expose, Resize>;
}  // namespace dialog_step

// What to do in one dialog box, step by step; one step each time the program waits.
class DialogScript : public Script<DialogScript, dialog_step::Step> {
 public:
  // Keystrokes into an edit box, one change (and one EN_CHANGE) per character; '\b' erases
  // the last character. Keystrokes beyond the box's limit change nothing.
  DialogScript& type(int id, std::string_view text);
  // The whole text at once, as pasted over a selection: one change.
  DialogScript& set_text(int id, std::string text) { return add(SetText{id, std::move(text)}); }
  // Click a push button; refused when it is disabled.
  DialogScript& press(int id) { return add(Press{id}); }
  DialogScript& enter() { return add(Key{VK_RETURN}); }
  DialogScript& escape() { return add(Key{VK_ESCAPE}); }
  DialogScript& close() { return add(Close{}); }  // the close item of the system menu

  using Keystroke = dialog_step::Keystroke;
  using SetText = dialog_step::SetText;
  using Press = dialog_step::Press;
  using Key = dialog_step::Key;
  using Close = dialog_step::Close;
  using Step = dialog_step::Step;
};

// The steps of a message box's or open dialog's script.
using SideStep = std::variant<Expose, Resize, Snapshot>;

// What to do when a message box appears: first the steps, then OK.
class BoxScript : public Script<BoxScript, SideStep> {
 public:
  using Step = SideStep;
};

// What to do in the open dialog: first the steps, then the outcome (cancel by default).
class OpenScript : public Script<OpenScript, SideStep> {
 public:
  using Step = SideStep;
  // Choose this full path, with the filter of that 1-based index shown.
  OpenScript& choose(std::string path, DWORD filter_index = 1);
  OpenScript& cancel();
  OpenScript& fail(DWORD error_code);

  OpenFileResult outcome;
};

// The steps of the main window's script.
namespace main_step {
struct Key {
  WORD vk = 0;
  unsigned modifiers = 0;
};
struct Menu {
  int id = 0;
};
struct Close {};
struct Drop {
  std::vector<std::string> paths;
};
// Time passes on the back end's clock (GetTickCount) while the user does nothing.
struct Pause {
  DWORD milliseconds = 0;
};
// Anything else the user or the world does at this point: reports input through win::input
// (the mouse, say) or changes a file; it gets the main window.
struct Act {
  std::function<void(HWND)> action;
};
using Step = std::variant<Key, Menu, Close, Drop, Expose, Resize, Snapshot, Pause, Act>;
}  // namespace main_step

// ---- records -------------------------------------------------------------------------------

struct BoxRecord {
  std::string text;
  std::string caption;
  UINT type = 0;
  HWND owner = 0;
  bool beep_before = false;  // a beep came after the previous box with only cursor, caption
                             // and menu changes between it and this box
  bool answered = false;     // a scripted answer closed it
  bool stop_icon() const { return (type & 0xF0) == MB_ICONHAND; }
  bool information_icon() const { return (type & 0xF0) == MB_ICONINFORMATION; }
};

// The dialog as it was at one moment, in the shape the services keep it.
struct DialogState : DialogView {
  std::string label;  // "open" after WM_INITDIALOG, "close" at EndDialog, or a snapshot's
};

struct DialogRecord {
  int template_id = 0;
  HWND owner = 0;
  std::string caption;
  std::vector<DialogState> states;  // in order; the first is "open", the last "close"
  bool answered = false;            // the script closed it (not the unanswered fallback)
  const DialogState* state(std::string_view label) const;  // the last with that label
};

struct OpenRecord {
  HWND owner = 0;
  std::vector<FileFilter> filters;
  DWORD filter_index = 0;
  std::string initial_file;
  std::string initial_dir;
  std::string title;
  DWORD flags = 0;
  bool answered = false;
};

struct PaintRecord {
  HWND hwnd = 0;
  int width = 0, height = 0;
  std::shared_ptr<const gdi::Framebuffer> frame;  // the client area after the paint
  std::string trace;                              // what this paint drew, with trace_paints()
};

struct SnapshotRecord {
  std::string label;
  std::string caption;  // of the main window
  std::string menu;     // menu_text of the main window's menu
  size_t paints = 0;    // paints so far
};

struct Event {
  // Kinds by name: create show destroy caption menu paint cursor beep box /box dialog /dialog
  // open /open snapshot refused unanswered gave_up
  std::string kind;
  size_t index = 0;    // into the record list of its kind (boxes, dialogs, ...), else 0
  std::string detail;  // caption text, cursor id, beep type, refused step, ...
};

// A readable form of a menu, one line per entry, two blanks of indent per level:
//   "Файл"                      a popup
//   "  Открыть... \tCtrl+O #306" an item ("\t" as a tab character)
//   "  ---"                     a separator
// then " checked", " grayed", " disabled" for the item's states.
std::string menu_text(HMENU menu);

// ---- the back end --------------------------------------------------------------------------

class Headless final : public Backend,
                       public Script<Headless, main_step::Step, std::deque<main_step::Step>> {
 public:
  Headless();
  ~Headless() override;

  // Resets the window services (reset_services), installs a fresh headless back end and
  // returns it; it stays valid until the next install or set_backend.
  static Headless& install();

  // -- the screen
  void set_metric(int index, int value);  // GetSystemMetrics answers
  void set_display_aspect(int aspectx, int aspecty);
  // Attach a trace device to every paint; each PaintRecord then holds what it drew.
  void trace_paints(bool on = true);

  // -- the user, main window (and expose, resize and snapshot of every script); the steps
  // still to come are `steps`
  Headless& key(WORD vk, unsigned modifiers = 0) { return add(main_step::Key{vk, modifiers}); }
  // Refused unless the item exists and is enabled.
  Headless& menu(int id) { return add(main_step::Menu{id}); }
  Headless& close() { return add(main_step::Close{}); }
  // Files dragged from the desktop and dropped on the main window.
  Headless& drop(std::vector<std::string> paths) { return add(main_step::Drop{std::move(paths)}); }
  // Time passes: the program's timers that fall due meanwhile fire, in order. The clock
  // moves only here; it starts at 0 with every install.
  Headless& pause(DWORD milliseconds) { return add(main_step::Pause{milliseconds}); }
  // The action runs when the script gets here, with the main window (0 if there is none).
  Headless& act(std::function<void(HWND)> action) { return add(main_step::Act{std::move(action)}); }
  DialogScript& next_dialog();
  BoxScript& next_message_box();
  OpenScript& next_open_dialog();

  // -- what was shown
  const std::vector<Event>& events() const { return events_; }
  // The kinds of the events in order, separated by blanks; with `only` (kind names separated
  // by blanks) just those kinds.
  std::string sequence(std::string_view only = {}) const;
  const std::vector<BoxRecord>& boxes() const { return boxes_; }
  const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
  const std::vector<OpenRecord>& open_dialogs() const { return opens_; }
  const std::vector<PaintRecord>& paints() const { return paints_; }
  const std::vector<SnapshotRecord>& snapshots() const { return snapshots_; }
  // The main window's captions: the one it was created with, then every one set.
  const std::vector<std::string>& captions() const { return captions_; }
  const std::vector<int>& cursors() const { return cursors_; }  // cursor ids, as set
  const std::vector<UINT>& beeps() const { return beeps_; }
  const std::vector<std::string>& refused() const { return refused_; }
  std::string caption() const;   // the main window's caption, now or when it was destroyed
  std::string menu_now() const;  // menu_text of the main window's menu, now or at its end
  int menu_changes() const { return menu_changes_; }
  HWND main_window() const { return main_; }
  bool gave_up() const { return gave_up_; }  // the script ran out and the user closed it
  bool script_done() const { return steps.empty(); }

  // -- Backend
  int system_metric(int index) override;
  void create_window(const WindowView& window) override;
  void show_window(HWND hwnd, int cmd_show) override;
  void destroy_window(HWND hwnd) override;
  void set_caption(HWND hwnd, const std::string& caption) override;
  void menu_changed(HWND hwnd, HMENU menu) override;
  void present(HWND hwnd, const gdi::Framebuffer& client) override;
  void set_cursor(HCURSOR cursor) override;
  void beep(UINT type) override;
  void show_dialog(const DialogView& dialog) override;
  void dialog_changed(const DialogView& dialog) override;
  void close_dialog(HWND dialog) override;
  void show_message_box(const MessageBoxView& box) override;
  void begin_open_dialog(const OpenFileRequest& request) override;
  void wait_input() override;
  void wait_input_for(int timeout_ms, int fd) override;
  DWORD tick_count() override { return clock_; }

 private:
  using MainStep = main_step::Step;

  // A modal window that is up: the script that answers it (an empty one when none was
  // written) and how far it has got.
  struct Modal {
    enum class Kind { dialog, box, open } kind = Kind::dialog;
    HWND dialog = 0;
    int id = 0;             // the box or open dialog
    size_t record = 0;      // into dialogs_, boxes_ or opens_
    bool answered = false;  // a script was written for it
    size_t next = 0;        // next step of the script
    int fallback = 0;       // unanswered closing attempts so far
    std::variant<DialogScript, BoxScript, OpenScript> script;

    const char* name() const;  // "dialog", "box" or "open", as the events name it
    const std::vector<SideStep>& side_steps() const;  // of a box or an open dialog
  };

  void log(std::string kind, size_t index = 0, std::string detail = {});
  void take_snapshot(const std::string& label);
  bool run_main_step(const MainStep& step);
  template <class S>
  Modal& open_modal(std::deque<S>& scripts, Modal::Kind kind, size_t record);
  void run_modal_step(Modal& m);
  void run_dialog_step(Modal& m, const DialogScript::Step& step);
  template <class Finish>
  void run_side_script(Modal& m, Finish finish);
  void run_side_step(const SideStep& step);
  void give_up();

  std::vector<int> metrics_;
  std::deque<DialogScript> dialog_scripts_;
  std::deque<BoxScript> box_scripts_;
  std::deque<OpenScript> open_scripts_;
  std::vector<std::unique_ptr<Modal>> modals_;  // innermost last

  std::vector<Event> events_;
  std::vector<BoxRecord> boxes_;
  std::vector<DialogRecord> dialogs_;
  std::vector<OpenRecord> opens_;
  std::vector<PaintRecord> paints_;
  std::vector<SnapshotRecord> snapshots_;
  std::vector<std::string> captions_;
  std::vector<int> cursors_;
  std::vector<UINT> beeps_;
  std::vector<std::string> refused_;

  HWND main_ = 0;
  std::string caption_;
  std::string last_menu_;
  int menu_changes_ = 0;
  bool gave_up_ = false;
  int exhausted_waits_ = 0;
  std::unique_ptr<gdi::TraceDevice> trace_;
  size_t trace_mark_ = 0;
  DWORD clock_ = 0;  // milliseconds; only pauses move it
};

}  // namespace win
