// The headless back end: plays the scripted user one step per wait and records what was shown.
#include "platform/backends/headless/headless.h"

#include <sstream>

#include "platform/gdi/framebuffer.h"
#include "platform/output/trace.h"
#include "platform/user/cursor.h"
#include "platform/user/menu.h"

namespace win {

// ---- scripts -------------------------------------------------------------------------------

DialogScript& DialogScript::type(int id, std::string_view text) {
  // Each character becomes a step of its own, so typing "12" takes two waits and the program sees
  // "1" before "12".
  for (char c : text) add(Keystroke{id, c});
  return *this;
}

OpenScript& OpenScript::choose(std::string path, DWORD filter_index) {
  // The outcome is only stored here. run_modal_step reports it once the script's other steps are
  // used up, so the order of choose() and those steps does not matter.
  outcome = OpenFileResult{OpenFileResult::Outcome::chosen, std::move(path), filter_index, 0};
  return *this;
}
OpenScript& OpenScript::cancel() {
  outcome = OpenFileResult{};
  return *this;
}
OpenScript& OpenScript::fail(DWORD error_code) {
  outcome = OpenFileResult{OpenFileResult::Outcome::failed, {}, 1, error_code};
  return *this;
}

// ---- records -------------------------------------------------------------------------------

const DialogState* DialogRecord::state(std::string_view label) const {
  // The search runs from the newest state back, so a label used twice gives the later state.
  // "open" and "close" are labels too: show_dialog and close_dialog add states under them.
  for (auto it = states.rbegin(); it != states.rend(); ++it)
    if (it->label == label) return &*it;
  return nullptr;
}

namespace {

// Appends one line for each item, two blanks deeper for each level of popup. A popup "File" at
// depth 0 holding an item "Open" with id 5 gives "File", then "  Open #5". Only plain items show
// an id, and a separator gets neither id nor marks.
void menu_lines(const std::vector<MenuItem>& items, int depth, std::string& out) {
  for (const auto& item : items) {
    out.append(size_t(depth) * 2, ' ');
    if (item.kind == res::MenuKind::separator) {
      out += "---\n";
      continue;
    }
    out += item.text;
    if (item.kind == res::MenuKind::item) out += " #" + std::to_string(item.id);
    if (item.checked()) out += " checked";
    if (item.grayed()) out += " grayed";
    if (item.disabled()) out += " disabled";
    out += '\n';
    if (item.kind == res::MenuKind::popup) menu_lines(item.items, depth + 1, out);
  }
}

DialogState state_of(const DialogView& view, std::string label) {
  DialogState s;
  // Assigns the DialogView part of the state as a whole, so a field added to DialogView is
  // recorded without a change here; only the label is set apart.
  static_cast<DialogView&>(s) = view;
  s.label = std::move(label);
  return s;
}

std::string describe(const DialogScript::Step& step) {
  // The visitor has one overload for each kind of step. std::visit needs them all, so a new kind
  // of step also needs a text here.
  struct {
    std::string operator()(const DialogScript::Keystroke& k) {
      return "key '" + std::string(1, k.c) + "' into " + std::to_string(k.id);
    }
    std::string operator()(const DialogScript::SetText& t) {
      return "text into " + std::to_string(t.id);
    }
    std::string operator()(const DialogScript::Press& p) { return "press " + std::to_string(p.id); }
    std::string operator()(const DialogScript::Key& k) { return "key " + std::to_string(k.vk); }
    std::string operator()(const DialogScript::Close&) { return "close"; }
    std::string operator()(const Snapshot&) { return "snapshot"; }
    std::string operator()(const Expose&) { return "expose"; }
    std::string operator()(const Resize&) { return "resize"; }
  } v;
  return std::visit(v, step);
}

}  // namespace

std::string menu_text(HMENU menu) {
  std::string out;
  // A handle for which menu_bar gives null yields an empty text.
  if (const auto* bar = menu_bar(menu)) menu_lines(*bar, 0, out);
  return out;
}

// ---- the back end --------------------------------------------------------------------------

const char* Headless::Modal::name() const {
  // run_side_script puts "/" before this name to log the end of a window, so "box" and "open" must
  // stay equal to the kinds logged when those windows appear.
  switch (kind) {
    case Kind::dialog: return "dialog";
    case Kind::box: return "box";
    case Kind::open: return "open";
  }
  return "";
}

// Only for message boxes and open dialogs: with a dialog box's script, std::get would throw
// std::bad_variant_access.
const std::vector<SideStep>& Headless::Modal::side_steps() const {
  if (const auto* box = std::get_if<BoxScript>(&script)) return box->steps;
  return std::get<OpenScript>(script).steps;
}

// The table holds indices 0 to 63. An entry not set below is 0, which is also what system_metric
// answers for an index outside the table.
Headless::Headless() : metrics_(64, 0) {
  // A 1024 × 768 screen: a maximised window's client area could be 748 rows high.
  metrics_[SM_CXSCREEN] = 1024;
  metrics_[SM_CYSCREEN] = 768;
  metrics_[SM_CYCAPTION] = 20;
  metrics_[SM_CYMENU] = 18;
  metrics_[SM_CXFRAME] = 4;
  metrics_[SM_CYFRAME] = 4;
  metrics_[SM_CXFULLSCREEN] = 1024;
  // The screen's 768 rows less the caption's 20.
  metrics_[SM_CYFULLSCREEN] = 748;
}

Headless::~Headless() {
  // The device was registered by plain pointer, so it is taken off the list before trace_ frees
  // it.
  if (trace_) remove_paint_device(trace_.get());
}

Headless& Headless::install() {
  reset_services();
  auto fresh = std::make_unique<Headless>();
  // The reference is taken before the move, because fresh is null afterwards. It stays good as
  // long as the back end handed to set_backend lives.
  Headless& user = *fresh;
  set_backend(std::move(fresh));
  return user;
}

void Headless::set_metric(int index, int value) {
  if (index >= 0 && size_t(index) < metrics_.size()) metrics_[size_t(index)] = value;
}

void Headless::set_display_aspect(int aspectx, int aspecty) {
  gdi::set_display_aspect(aspectx, aspecty);
}

void Headless::trace_paints(bool on) {
  // Asking for the state already in force does nothing, so a second "on" keeps the trace collected
  // so far. Switching off frees the trace, but each PaintRecord keeps the piece cut out for it.
  if (on && !trace_) {
    trace_ = std::make_unique<gdi::TraceDevice>();
    trace_mark_ = 0;
    add_paint_device(trace_.get());
  } else if (!on && trace_) {
    remove_paint_device(trace_.get());
    trace_.reset();
  }
}

// The scripts wait in a queue for each kind and are used in the order they were written. Adding to
// the back of a deque leaves earlier references good, so several scripts can be filled in side by
// side; a reference ends when open_modal takes its script off the queue.
DialogScript& Headless::next_dialog() { return dialog_scripts_.emplace_back(); }
BoxScript& Headless::next_message_box() { return box_scripts_.emplace_back(); }
OpenScript& Headless::next_open_dialog() { return open_scripts_.emplace_back(); }

// `only` lists event kinds separated by blanks, and kinds must match in full. With events create,
// show, paint, box and the list "show box", the result is "show box"; an empty list lets every
// event through.
std::string Headless::sequence(std::string_view only) const {
  std::vector<std::string> wanted;
  std::istringstream in{std::string(only)};
  for (std::string k; in >> k;) wanted.push_back(k);
  std::string out;
  for (const auto& e : events_) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.kind) == wanted.end())
      continue;
    if (!out.empty()) out += ' ';
    out += e.kind;
  }
  return out;
}

std::string Headless::caption() const { return caption_; }

std::string Headless::menu_now() const {
  // GetMenu is asked only while the window exists. After that the text saved by destroy_window or
  // the last menu_changed stands in.
  if (main_ && window_view(main_, nullptr)) return menu_text(GetMenu(main_));
  return last_menu_;
}

void Headless::log(std::string kind, size_t index, std::string detail) {
  events_.push_back({std::move(kind), index, std::move(detail)});
}

void Headless::take_snapshot(const std::string& label) {
  // The paint count ties the snapshot to the picture on the screen: with 3 paints so far, the
  // frame seen is the one at index 2, and 0 means nothing was painted yet.
  snapshots_.push_back({label, caption_, menu_now(), paints_.size()});
  log("snapshot", snapshots_.size() - 1, label);
}

// -- Backend

int Headless::system_metric(int index) {
  return index >= 0 && size_t(index) < metrics_.size() ? metrics_[size_t(index)] : 0;
}

void Headless::create_window(const WindowView& window) {
  // The first window created becomes the main one, and later windows are only logged. Destroying
  // it does not reset main_, so code that needs a living window also asks window_view.
  if (!main_) {
    main_ = window.hwnd;
    caption_ = window.caption;
    captions_.push_back(window.caption);
    last_menu_ = menu_text(window.menu);
  }
  log("create", 0, window.caption);
}

void Headless::show_window(HWND, int) { log("show"); }

void Headless::destroy_window(HWND hwnd) {
  // The last chance to read the menu through the window; menu_now falls back on this text.
  if (hwnd == main_) last_menu_ = menu_text(GetMenu(hwnd));
  log("destroy");
}

void Headless::set_caption(HWND hwnd, const std::string& caption) {
  // Other windows' captions are neither kept nor logged, so captions_ is the main window's
  // history, starting with the caption it was created with.
  if (hwnd != main_) return;
  caption_ = caption;
  captions_.push_back(caption);
  log("caption", captions_.size() - 1, caption);
}

void Headless::menu_changed(HWND hwnd, HMENU menu) {
  if (hwnd != main_) return;
  last_menu_ = menu_text(menu);
  ++menu_changes_;
  log("menu");
}

void Headless::present(HWND hwnd, const gdi::Framebuffer& client) {
  PaintRecord p;
  p.hwnd = hwnd;
  p.width = client.width();
  p.height = client.height();
  // The record gets its own Framebuffer, constructed from client, and holds it as const so that
  // copies of the record can share it.
  p.frame = std::make_shared<const gdi::Framebuffer>(client);
  if (trace_) {
    // The trace text grows over all paints, and trace_mark_ is where the last paint's part ended.
    // With the mark at 100 and 160 characters now, this paint gets the last 60 and the mark moves
    // to 160.
    const std::string& t = trace_->text();
    // Without this, substr would throw std::out_of_range for a mark beyond the end.
    if (trace_mark_ > t.size()) trace_mark_ = 0;  // the test cleared it
    p.trace = t.substr(trace_mark_);
    trace_mark_ = t.size();
  }
  paints_.push_back(std::move(p));
  log("paint", paints_.size() - 1);
}

void Headless::set_cursor(HCURSOR cursor) {
  cursors_.push_back(win::cursor_id(cursor));
  log("cursor", cursors_.size() - 1, std::to_string(cursors_.back()));
}

void Headless::beep(UINT type) {
  beeps_.push_back(type);
  log("beep", beeps_.size() - 1, std::to_string(type));
}

// The modal window takes the next script of its kind, if one was written, and goes on top.
template <class S>
Headless::Modal& Headless::open_modal(std::deque<S>& scripts, Modal::Kind kind, size_t record) {
  // Each Modal is allocated on its own, so the reference returned stays good while further windows
  // are stacked on top.
  auto m = std::make_unique<Modal>();
  m->kind = kind;
  m->record = record;
  if (scripts.empty()) {
    // An empty script of the right type is still needed, since the step functions fetch the script
    // by type. `answered` stays false to tell this case from a script written without steps.
    m->script = S{};
  } else {
    m->script = std::move(scripts.front());
    scripts.pop_front();
    m->answered = true;
  }
  return *modals_.emplace_back(std::move(m));
}

void Headless::show_dialog(const DialogView& dialog) {
  DialogRecord r;
  r.template_id = dialog.template_id;
  r.owner = dialog.owner;
  r.caption = dialog.caption;
  r.states.push_back(state_of(dialog, "open"));
  dialogs_.push_back(std::move(r));
  // The record is pushed first, so its index is the list's size less one. The Modal keeps the
  // index rather than a pointer, which a growing list could leave dangling.
  Modal& m = open_modal(dialog_scripts_, Modal::Kind::dialog, dialogs_.size() - 1);
  m.dialog = dialog.hwnd;
  dialogs_.back().answered = m.answered;
  log("dialog", m.record, dialog.caption);
}

// Nothing needs to be kept here: snapshots and the closing state read the dialog afresh through
// dialog_view.
void Headless::dialog_changed(const DialogView&) {}

void Headless::close_dialog(HWND dialog) {
  // Looks the dialog up by handle rather than taking the top entry, so a dialog below another
  // modal window can be closed as well. An unknown handle changes and logs nothing.
  for (auto it = modals_.begin(); it != modals_.end(); ++it) {
    if ((*it)->kind != Modal::Kind::dialog || (*it)->dialog != dialog) continue;
    // Copied out because erase frees the Modal, and the log line below still needs the index.
    size_t record = (*it)->record;
    if (const DialogView* view = dialog_view(dialog))
      dialogs_[record].states.push_back(state_of(*view, "close"));
    modals_.erase(it);
    log("/dialog", record);
    return;
  }
}

void Headless::show_message_box(const MessageBoxView& box) {
  BoxRecord r;
  r.text = box.text;
  r.caption = box.caption;
  r.type = box.type;
  r.owner = box.owner;
  // Finds whether a beep came just before the box, looking past cursor, caption and menu events.
  // "beep cursor" before the box counts as a beep, "beep paint" does not.
  for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
    if (it->kind == "cursor" || it->kind == "caption" || it->kind == "menu") continue;
    r.beep_before = it->kind == "beep";
    break;
  }
  boxes_.push_back(std::move(r));
  Modal& m = open_modal(box_scripts_, Modal::Kind::box, boxes_.size() - 1);
  m.id = box.box;
  boxes_.back().answered = m.answered;
  log("box", m.record, box.text);
}

void Headless::begin_open_dialog(const OpenFileRequest& request) {
  OpenRecord r;
  r.owner = request.owner;
  r.filters = request.filters;
  r.filter_index = request.filter_index;
  r.initial_file = request.initial_file;
  r.initial_dir = request.initial_dir;
  r.title = request.title;
  r.flags = request.flags;
  opens_.push_back(std::move(r));
  Modal& m = open_modal(open_scripts_, Modal::Kind::open, opens_.size() - 1);
  m.id = request.dialog;
  opens_.back().answered = m.answered;
  log("open", m.record);
}

void Headless::wait_input() {
  // While a modal window is up it takes every wait, and the main script stands still until the
  // window is gone.
  if (!modals_.empty()) {
    run_modal_step(*modals_.back());
    return;
  }
  if (!steps.empty()) {
    // The step is moved out and dropped from the queue before it runs, so an action that changes
    // `steps` cannot touch the step being played.
    MainStep step = std::move(steps.front());
    steps.pop_front();
    // A step played starts the sequence in give_up from its beginning again.
    exhausted_waits_ = 0;
    run_main_step(step);
    return;
  }
  give_up();
}

void Headless::wait_input_for(int timeout_ms, int fd) {
  // A pause next in the script lasts until the next timer is due, and the rest of it stays
  // for the next wait. The descriptor is not waited on: what the script did to a file is
  // there to be read at once.
  (void)fd;
  if (modals_.empty() && !steps.empty() && timeout_ms >= 0) {
    if (auto* p = std::get_if<main_step::Pause>(&steps.front())) {
      // With a pause of 500 and a timer due in 200, the clock moves by 200 and a pause of 300
      // stays in front. A pause of 100 is used up whole and removed. A negative timeout does not
      // come here: run_main_step then plays the pause in one go.
      DWORD step = std::min<DWORD>(p->milliseconds, DWORD(timeout_ms));
      clock_ += step;
      p->milliseconds -= step;
      if (p->milliseconds == 0) steps.pop_front();
      exhausted_waits_ = 0;
      return;
    }
  }
  wait_input();
}

bool Headless::run_main_step(const MainStep& step) {
  // Worked out afresh for each step, as an earlier step may have ended the window. Keys and menu
  // commands without a window are recorded as refused and return false; Close and Drop are passed
  // over and still return true.
  bool alive = main_ && window_view(main_, nullptr);
  if (const auto* k = std::get_if<main_step::Key>(&step)) {
    if (!alive) {
      refused_.push_back("key " + std::to_string(k->vk) + ": no window");
      log("refused", refused_.size() - 1, refused_.back());
      return false;
    }
    input::key(main_, k->vk, k->modifiers);
  } else if (const auto* m = std::get_if<main_step::Menu>(&step)) {
    const MenuItem* item = alive ? find_menu_item(GetMenu(main_), m->id) : nullptr;
    // The order of the tests matters: the item may be looked at only after it is known to exist.
    std::string why = !alive                               ? "no window"
                      : !item                              ? "no such item"
                      : item->grayed() || item->disabled() ? "disabled"
                                                           : "";
    if (!why.empty()) {
      refused_.push_back("menu " + std::to_string(m->id) + ": " + why);
      log("refused", refused_.size() - 1, refused_.back());
      return false;
    }
    input::menu_command(main_, m->id);
  } else if (std::holds_alternative<main_step::Close>(step)) {
    if (alive) input::close(main_);
  } else if (const auto* d = std::get_if<main_step::Drop>(&step)) {
    if (alive) input::files_dropped(main_, d->paths);
  } else if (const auto* e = std::get_if<Expose>(&step)) {
    run_side_step(*e);
  } else if (const auto* r = std::get_if<Resize>(&step)) {
    run_side_step(*r);
  } else if (const auto* s = std::get_if<Snapshot>(&step)) {
    run_side_step(*s);
  } else if (const auto* p = std::get_if<main_step::Pause>(&step)) {
    clock_ += p->milliseconds;  // no timer runs: the whole pause passes at once
  } else if (const auto* a = std::get_if<main_step::Act>(&step)) {
    // The action runs even without a living window and then gets 0 as its handle.
    if (a->action) a->action(alive ? main_ : 0);
  }
  return true;
}

void Headless::run_side_step(const SideStep& step) {
  if (std::holds_alternative<Expose>(step)) {
    if (main_) input::expose(main_);
  } else if (const auto* r = std::get_if<Resize>(&step)) {
    if (main_) input::resize(main_, r->width, r->height);
  } else {
    take_snapshot(std::get<Snapshot>(step).label);
  }
}

// The next step of the innermost modal window's script. Without one (none was written, or
// it ran out with the window still up) a dialog gets Escape, then its close box, and if its
// procedure ignores both it is ended for it; a message box gets OK, an open dialog the
// script's outcome (cancel when there is no script).
void Headless::run_modal_step(Modal& m) {
  switch (m.kind) {
    case Modal::Kind::dialog: {
      const auto& steps = std::get<DialogScript>(m.script).steps;
      // The step is counted before it is played, so a refused step is used up too and is not tried
      // again.
      if (m.answered && m.next < steps.size()) return run_dialog_step(m, steps[m.next++]);
      // Reached also by a script that ran out, so such a dialog ends up recorded as unanswered,
      // and this is logged once. After a script of two steps, the third wait sends Escape, the
      // fourth the close box, and from the fifth on EndDialog is called.
      if (m.fallback == 0) {
        dialogs_[m.record].answered = false;
        log("unanswered", m.record, m.name());
      }
      // The counter moves on before the call, because closing the dialog erases its Modal; m must
      // not be used after these calls.
      switch (m.fallback++) {
        case 0: input::dialog_key(m.dialog, VK_ESCAPE); break;
        case 1: input::dialog_close(m.dialog); break;
        default: EndDialog(m.dialog, IDCANCEL); break;
      }
      return;
    }
    case Modal::Kind::box: return run_side_script(m, [&m] { input::message_box_closed(m.id); });
    case Modal::Kind::open:
      return run_side_script(
          m, [&m] { input::open_dialog_done(m.id, std::get<OpenScript>(m.script).outcome); });
  }
}

// One step of a dialog box's script, refused (and recorded) when the control it names is
// not there to take it.
void Headless::run_dialog_step(Modal& m, const DialogScript::Step& step) {
  static const DialogView gone;
  const DialogView* shown = dialog_view(m.dialog);
  // A dialog that is gone is seen as an empty view, so the branches below need no null test of
  // their own.
  const DialogView& view = shown ? *shown : gone;
  auto refuse = [&](const std::string& why) {
    refused_.push_back("dialog " + describe(step) + ": " + why);
    log("refused", refused_.size() - 1, refused_.back());
  };
  if (const auto* k = std::get_if<DialogScript::Keystroke>(&step)) {
    const ControlView* c = view.control(k->id);
    if (!c || c->class_name != "EDIT" || !c->enabled) return refuse("no enabled edit box");
    // The dialog is sent the whole new text, not the single key: "12" with a backspace becomes
    // "1", with '3' it becomes "123".
    std::string text = c->text;
    if (k->c == '\b') {
      if (!text.empty()) text.pop_back();
    } else {
      text += k->c;
    }
    // With a limit of 2, a third character is dropped without being recorded as refused, and the
    // program hears nothing of it. A limit of 0 means no limit.
    if (c->limit > 0 && text.size() > size_t(c->limit)) return;  // the box is full
    input::dialog_text(m.dialog, k->id, text);
  } else if (const auto* t = std::get_if<DialogScript::SetText>(&step)) {
    const ControlView* c = view.control(t->id);
    if (!c || c->class_name != "EDIT" || !c->enabled) return refuse("no enabled edit box");
    // The text replaces the old one at once, and the box's limit is not applied here as it is for
    // keystrokes.
    input::dialog_text(m.dialog, t->id, t->text);
  } else if (const auto* p = std::get_if<DialogScript::Press>(&step)) {
    const ControlView* c = view.control(p->id);
    if (!c || c->class_name != "BUTTON") return refuse("no such button");
    if (!c->enabled) return refuse("disabled");
    input::dialog_button(m.dialog, p->id);
  } else if (const auto* key = std::get_if<DialogScript::Key>(&step)) {
    input::dialog_key(m.dialog, key->vk);
  } else if (std::holds_alternative<DialogScript::Close>(step)) {
    input::dialog_close(m.dialog);
  } else if (const auto* s = std::get_if<Snapshot>(&step)) {
    // A snapshot taken in a dialog goes to that dialog's states, not to snapshots_, so the event's
    // index is the dialog's record.
    dialogs_[m.record].states.push_back(state_of(view, s->label));
    log("snapshot", m.record, s->label);
  } else if (const auto* e = std::get_if<Expose>(&step)) {
    run_side_step(*e);
  } else if (const auto* r = std::get_if<Resize>(&step)) {
    run_side_step(*r);
  }
}

// A message box's or open dialog's script: its steps one per wait, then `finish` reports the
// window's end and it leaves the screen.
template <class Finish>
void Headless::run_side_script(Modal& m, Finish finish) {
  const std::vector<SideStep>& steps = m.side_steps();
  // With two steps written, the first two waits play them and the third closes the window. A
  // script without steps closes it at the first wait.
  if (m.answered && m.next < steps.size()) {
    run_side_step(steps[m.next++]);
    return;
  }
  if (!m.answered) log("unanswered", m.record, m.name());
  // Both are copied because pop_back frees m before the closing event is logged.
  const std::string closed = std::string("/") + m.name();
  const size_t record = m.record;
  finish();
  // Removes the top entry, so m must be the innermost window, as wait_input passes it, and
  // `finish` must leave it there.
  modals_.pop_back();
  log(closed, record);
}

void Headless::give_up() {
  bool alive = main_ && window_view(main_, nullptr);
  // A script that ends after its window is gone is a normal end: the loop is told to quit, and
  // gave_up_ is not set.
  if (!alive) {
    PostQuitMessage(0);
    return;
  }
  // Each wait without a step presses harder: first the window is asked to close, which the program
  // may decline, then it is destroyed, then the message loop is told to quit. This keeps a program
  // from waiting forever on a script that has run out.
  switch (exhausted_waits_++) {
    case 0:
      gave_up_ = true;
      log("gave_up");
      input::close(main_);
      break;
    case 1: DestroyWindow(main_); break;
    default: PostQuitMessage(0); break;
  }
}

}  // namespace win
