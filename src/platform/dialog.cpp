// Dialog boxes and their controls, message boxes, sound and icons.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/user_internal.h"

namespace win {

// Runs dialog boxes and message boxes as nested modal loops over the window table in state().
// DialogBox builds a dialog and its controls from a template, lets the procedure initialize them,
// then gives the back end a snapshot and loops until EndDialog marks the dialog ended. User
// actions return through the input functions, which queue closures that look their windows up
// again when they run and mostly end in a message to the procedure. While a dialog is shown,
// changes to its controls send the back end a whole new snapshot.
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

// Sends nothing before the dialog is shown, so changes made during WM_INITDIALOG reach the back
// end in the first snapshot instead.
void dialog_changed(HWND dlg) {
  Window* d = find(dlg, Kind::dialog);
  if (d && d->shown && !d->ended) the_backend().dialog_changed(dialog_view_of(dlg, *d));
}

// Searches in template order, so the first of several controls with the same id wins; 0 means no
// such dialog or control.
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
  // The procedure may have done anything to the window table, so the dialog is looked up again
  // rather than reached through d.
  if (!handled && message == WM_CLOSE && find(dlg, Kind::dialog)) {
    // Closing from the system menu counts as Cancel when the procedure leaves it alone.
    HWND cancel = control_of(dlg, IDCANCEL);
    // This goes one level deep, as WM_COMMAND is not WM_CLOSE. It is sent even without a Cancel
    // control; the handle part is then 0.
    dialog_message(dlg, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(MAKELONG(LOWORD(cancel), BN_CLICKED)));
  }
  return handled;
}

// Sets a control's text; an edit box tells its dialog with EN_CHANGE.
void set_control_text(HWND ctrl, std::string text) {
  Window* c = find(ctrl, Kind::control);
  if (!c) return;
  c->text = std::move(text);
  // Everything needed is read from c before calling out, because the procedure may change the
  // window table.
  HWND dlg = c->parent;
  int id = c->id;
  bool edit = c->class_name == "EDIT";
  // The new text is stored and on its way to the screen before EN_CHANGE, so a handler that reads
  // the control gets it.
  dialog_changed(dlg);
  if (edit)
    dialog_message(dlg, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(ctrl), WORD(EN_CHANGE))));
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
    // The whole string must be a number: "401x" stops strtol at the x and finds nothing.
    if (end == digits || *end != 0) return nullptr;
    id = int(v);
  }
  for (const auto& d : state().resources.dialogs)
    if (d.id == id) return &d;
  return nullptr;
}

// A null out only tests whether the dialog exists; on false, out is left untouched.
bool dialog_view(HWND dialog, DialogView* out) {
  Window* d = find(dialog, Kind::dialog);
  if (!d) return false;
  if (out) *out = dialog_view_of(dialog, *d);
  return true;
}

const res::Icon* icon_resource(HICON icon) {
  auto it = state().icons.find(icon);
  return it == state().icons.end() ? nullptr : it->second;
}

// Finds icons by string name only; a numeric resource id gives null. The result points into the
// resource list, whose elements must therefore stay in place.
const res::Icon* icon_resource(const char* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& icon : state().resources.icons)
    if (same_name(icon.name, name)) return &icon;
  return nullptr;
}

int live_icon_count() { return int(state().icons.size()); }

namespace input {

// The arguments are captured by value because the closure runs later, when the dialog may be gone
// or the box disabled; the input is then dropped.
void dialog_text(HWND dialog, int id, const std::string& text) {
  queue_input([=] {
    HWND ctrl = control_of(dialog, id);
    Window* c = find(ctrl, Kind::control);
    if (!c || c->class_name != "EDIT" || !c->enabled) return;
    int limit = c->limit > 0 ? c->limit : kDefaultEditLimit;
    std::string t = text.substr(0, size_t(limit));
    // Compared after the cut: with a limit of 5, "abcdefg" becomes "abcde", and a box already
    // holding "abcde" sends no EN_CHANGE.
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
    // Escape sends Cancel without checking that a Cancel control exists or is enabled, unlike
    // Enter below.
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
      // The low four bits of a button's style hold its type. The first default button wins;
      // without one, IDOK stays the target.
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

// Goes through WM_CLOSE so that the procedure can handle the closing before it turns into Cancel.
void dialog_close(HWND dialog) {
  queue_input([=] {
    if (find(dialog, Kind::dialog)) dialog_message(dialog, WM_CLOSE, 0, 0);
  });
}

// Removing the number is what ends the loop in MessageBox.
void message_box_closed(int box) {
  queue_input([=] { state().open_boxes.erase(box); });
}

}  // namespace input
}  // namespace win

using win::Kind;
using win::Window;
using win::find;
using win::state;

// ---- dialogs ---------------------------------------------------------------------------------

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

// Returns the value given to EndDialog, or -1, with nothing created, when the template or
// procedure is missing.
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
    // Upper case matters: the input functions compare with "EDIT" and "BUTTON" exactly.
    ctrl.class_name = win::upper(c.class_name ? c.class_name : "STATIC");
    ctrl.text = c.text ? c.text : "";
    ctrl.style = c.style;
    ctrl.x = c.x;
    ctrl.y = c.y;
    ctrl.cx = c.cx;
    ctrl.cy = c.cy;
    HWND h = win::new_hwnd();
    state().windows.emplace(h, std::move(ctrl));
    // The dialog is found by handle each time, so no pointer into the table is held across an
    // insertion.
    find(dlg)->controls.push_back(h);
    if (!focus && (c.style & WS_TABSTOP)) {
      focus = h;
      focus_id = c.id;
    }
  }
  find(dlg)->focus_id = focus_id;

  win::dialog_message(dlg, WM_INITDIALOG, WPARAM(focus), 0);
  Window* dw = find(dlg, Kind::dialog);
  // A procedure that calls EndDialog during WM_INITDIALOG gets its result returned without the
  // dialog ever being shown.
  if (!dw->ended) {
    dw->shown = true;
    win::the_backend().show_dialog(win::dialog_view_of(dlg, *dw));
    win::detail::modal_loop([dlg] { return find(dlg, Kind::dialog)->ended; });
    win::the_backend().close_dialog(dlg);
  }
  int result = find(dlg, Kind::dialog)->result;
  // Controls go first, since their list lives in the dialog's own entry.
  for (HWND ch : find(dlg)->controls) state().windows.erase(ch);
  state().windows.erase(dlg);
  // Messages still queued for the dialog die with it.
  auto& q = state().queue;
  // Must follow the erasures, as it drops messages whose window is no longer found; those with
  // window 0 belong to no window and stay.
  q.erase(std::remove_if(q.begin(), q.end(), [](const win::Queued& m) { return !find(m.msg.hwnd) && m.msg.hwnd != 0; }),
          q.end());
  return result;
}

// Only marks the dialog; DialogBox still needs the entry to end its loop and read the result. A
// second call returns 0 and keeps the first result.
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

// size includes the terminator: "Hello" with size 4 stores "Hel" and returns 3. A missing control
// gives an empty string.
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
  // Only a real change in a control is sent on; enabling an enabled one costs no new snapshot.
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
  // Must precede the loop, which would otherwise end at once.
  s.open_boxes.insert(box.box);
  win::the_backend().show_message_box(box);
  int id = box.box;
  win::detail::modal_loop([id] { return !state().open_boxes.count(id); });
  return IDOK;
}

void MessageBeep(UINT type) { win::the_backend().beep(type); }

// Each call makes a new handle, even for the same icon, and each needs its own DestroyIcon.
HICON LoadIcon(HINSTANCE, const char* name) {
  const res::Icon* icon = win::icon_resource(name);
  if (!icon) return 0;
  HICON h = win::kIconTag | state().next_handle++;
  state().icons[h] = icon;
  return h;
}

BOOL DestroyIcon(HICON icon) { return state().icons.erase(icon) ? 1 : 0; }

