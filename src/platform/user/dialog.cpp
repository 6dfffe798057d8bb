// Dialog boxes and their controls, message boxes, sound and icons.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/catalogue.h"
#include "platform/user/dialog.h"
#include "platform/user/user_internal.h"

namespace win {

namespace {

// Runs modal dialogs and message boxes over a back end that shows them. DialogBox builds a
// DialogView from a template, sends WM_INITDIALOG and turns a modal loop until EndDialog marks the
// dialog ended. What a person does arrives through the input functions, which queue closures that
// look up their targets by handle when they run; dialog_message carries the result to the
// program's procedure. Dialogs, controls, icons and open boxes live in state(), and changes to a
// shown dialog reach the back end through dialog_changed.
const res::Dialog* find_dialog_template(const char* name) {
  int id;
  if (IS_INTRESOURCE(name)) {
    id = RESOURCE_ID(name);
  } else {
    // "#401" or "401" name a numbered template.
    const char* digits = name[0] == '#' ? name + 1 : name;
    char* end = nullptr;
    long v = std::strtol(digits, &end, 10);
    // Refuses a name without digits ("#") and one with a tail ("401x"), since the whole rest must
    // be the number.
    if (end == digits || *end != 0) return nullptr;
    id = int(v);
  }
  for (const auto& d : resources().dialogs)
    if (d.id == id) return &d;
  return nullptr;
}

// The back end hears of changes only between showing and ending. What WM_INITDIALOG sets needs no
// report, because show_dialog is given the finished view afterwards.
void dialog_changed(HWND dlg) {
  ModalDialog* d = find_dialog(dlg);
  if (d && d->shown && !d->ended) the_backend().dialog_changed(d->view);
}

HWND control_of(HWND dlg, int id) {
  ModalDialog* d = find_dialog(dlg);
  if (!d) return 0;
  for (const ControlView& c : d->view.controls)
    if (c.id == id) return c.hwnd;
  return 0;
}

// A message to a dialog box: its procedure first, then what a dialog does by default.
LRESULT dialog_message(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  ModalDialog* d = find_dialog(dlg);
  if (!d || !d->proc) return 0;
  BOOL handled = d->proc(dlg, message, wParam, lParam);
  // The procedure is program code and may have removed the dialog, so it is looked up again and d
  // is not used after the call.
  if (!handled && message == WM_CLOSE && find_dialog(dlg)) {
    // Closing from the system menu counts as Cancel when the procedure leaves it alone.
    HWND cancel = control_of(dlg, IDCANCEL);
    dialog_message(dlg, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(MAKELONG(LOWORD(cancel), BN_CLICKED)));
  }
  return handled;
}

// Sets a control's text; an edit box tells its dialog with EN_CHANGE.
void set_control_text(HWND ctrl, std::string text) {
  HWND dlg = 0;
  ControlView* c = find_control(ctrl, &dlg);
  if (!c) return;
  c->text = std::move(text);
  // The identifier and kind are copied first because the calls below can run code that changes the
  // dialog; c is not touched after them.
  int id = c->id;
  bool edit = c->class_name == "EDIT";
  dialog_changed(dlg);
  if (edit)
    dialog_message(dlg, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(ctrl), WORD(EN_CHANGE))));
}

// The dialog manager's procedure of a dialog box: its own text set here, every other message
// to the dialog procedure.
LRESULT dialog_window_proc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSetOwnText) {
    ModalDialog* d = find_dialog(dlg);
    if (!d) return 0;
    const char* t = param_text(lParam);
    d->view.caption = t ? t : "";
    dialog_changed(dlg);
    return 1;
  }
  return dialog_message(dlg, message, wParam, lParam);
}

// The procedure of a control: its text and an edit box's limit.
LRESULT control_proc(HWND ctrl, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = 0;
  ControlView* c = find_control(ctrl, &dialog);
  if (!c) return 0;
  if (message == WM_SETTEXT || message == kSetOwnText) {
    const char* t = param_text(lParam);
    set_control_text(ctrl, t ? t : "");
    return 1;
  }
  if (message == EM_LIMITTEXT) {
    // Zero brings back the default limit. The limit cuts only what input::dialog_text brings;
    // set_control_text stores longer text whole.
    c->limit = wParam == 0 ? kDefaultEditLimit : int(wParam);
    dialog_changed(dialog);
  }
  return 0;
}

}  // namespace

const DialogView* dialog_view(HWND dialog) {
  const ModalDialog* d = find_dialog(dialog);
  return d ? &d->view : nullptr;
}

const res::Icon* icon_resource(HICON icon) {
  auto it = state().icons.find(icon);
  return it == state().icons.end() ? nullptr : it->second;
}

const res::Icon* icon_resource(const char* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& icon : resources().icons)
    if (same_name(icon.name, name)) return &icon;
  return nullptr;
}

int live_icon_count() { return int(state().icons.size()); }

namespace input {

void dialog_text(HWND dialog, int id, const std::string& text) {
  // The closure holds its own copies of the handle and text, and finds the control when it runs,
  // as the dialog may have closed or the control been disabled by then.
  queue_input([=] {
    HWND ctrl = control_of(dialog, id);
    const ControlView* c = find_control(ctrl);
    if (!c || c->class_name != "EDIT" || !c->enabled) return;
    int limit = c->limit > 0 ? c->limit : kDefaultEditLimit;
    std::string t = text.substr(0, size_t(limit));
    // Equal text ends here, without EN_CHANGE; set_control_text makes no such comparison.
    if (t == c->text) return;
    set_control_text(ctrl, t);
  });
}

void dialog_button(HWND dialog, int id) {
  queue_input([=] {
    HWND ctrl = control_of(dialog, id);
    const ControlView* c = find_control(ctrl);
    if (!c || c->class_name != "BUTTON" || !c->enabled) return;
    dialog_message(dialog, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(ctrl), BN_CLICKED)));
  });
}

void dialog_key(HWND dialog, WORD vk) {
  queue_input([=] {
    const ModalDialog* d = find_dialog(dialog);
    if (!d) return;
    if (vk == VK_ESCAPE) {
      HWND cancel = control_of(dialog, IDCANCEL);
      dialog_message(dialog, WM_COMMAND, WPARAM(IDCANCEL),
                     LPARAM(MAKELONG(LOWORD(cancel), BN_CLICKED)));
      return;
    }
    if (vk != VK_RETURN) return;
    // Enter presses the default push button; a disabled one cannot be pressed.
    int id = IDOK;
    // IDOK stands unless a default push button is found, and the first one found wins. If no
    // control has the identifier, the command is sent all the same.
    HWND target = control_of(dialog, IDOK);
    for (const ControlView& c : d->view.controls) {
      if (c.class_name == "BUTTON" && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        id = c.id;
        target = c.hwnd;
        break;
      }
    }
    if (const ControlView* c = find_control(target); c && !c->enabled) return;
    dialog_message(dialog, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(LOWORD(target), BN_CLICKED)));
  });
}

void dialog_close(HWND dialog) {
  queue_input([=] {
    if (find_dialog(dialog)) dialog_message(dialog, WM_CLOSE, 0, 0);
  });
}

void message_box_closed(int box) {
  // Taking the number out of the set is what ends the loop in MessageBox.
  queue_input([=] { state().open_boxes.erase(box); });
}

}  // namespace input
}  // namespace win

using win::state;

// ---- dialogs ---------------------------------------------------------------------------------

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

// Returns -1 when the name, procedure or template is missing, otherwise the result given to
// EndDialog. The call does not return until the dialog has ended, while its loop keeps handling
// messages.
int DialogBox(HINSTANCE, const char* template_name, HWND owner, DLGPROC proc) {
  if (!template_name || !proc) return -1;
  const res::Dialog* tmpl = win::find_dialog_template(template_name);
  if (!tmpl) return -1;

  HWND dlg = win::new_hwnd();
  win::ModalDialog& d = state().dialogs[dlg];
  d.window_proc = win::dialog_window_proc;
  d.proc = proc;
  win::DialogView& v = d.view;
  v.hwnd = dlg;
  v.owner = win::is_window(owner) ? owner : 0;
  v.template_id = tmpl->id;
  v.style = tmpl->style;
  v.x = tmpl->x;
  v.y = tmpl->y;
  v.cx = tmpl->cx;
  v.cy = tmpl->cy;
  v.caption = tmpl->caption ? catalogue::text_cp1251(tmpl->caption) : "";
  v.font = tmpl->font ? tmpl->font : "";
  v.point_size = tmpl->point_size;

  HWND focus = 0;
  for (const auto& c : tmpl->controls) {
    win::ControlView ctrl;
    ctrl.hwnd = win::new_hwnd();
    ctrl.id = c.id;
    ctrl.class_name = win::upper(c.class_name ? c.class_name : "STATIC");
    // An icon's text names the icon, which is no text shown.
    const bool icon = (c.style & SS_TYPEMASK) == SS_ICON &&
                      win::upper(c.class_name ? c.class_name : "") == "STATIC";
    ctrl.text = !c.text ? "" : icon ? c.text : catalogue::text_cp1251(c.text);
    ctrl.style = c.style;
    ctrl.x = c.x;
    ctrl.y = c.y;
    ctrl.cx = c.cx;
    ctrl.cy = c.cy;
    state().controls[ctrl.hwnd] = {dlg, win::control_proc};
    // The first control with WS_TABSTOP gets the focus: its handle goes to the procedure as wParam
    // of WM_INITDIALOG, its identifier to the back end in the view.
    if (!focus && (c.style & WS_TABSTOP)) {
      focus = ctrl.hwnd;
      v.focus_id = c.id;
    }
    v.controls.push_back(std::move(ctrl));
  }

  win::dialog_message(dlg, WM_INITDIALOG, WPARAM(focus), 0);
  win::ModalDialog* dw = win::find_dialog(dlg);
  // A procedure may call EndDialog while handling WM_INITDIALOG. The dialog is then never shown,
  // and only the clearing up below runs.
  if (!dw->ended) {
    dw->shown = true;
    win::the_backend().show_dialog(dw->view);
    // The condition looks the dialog up by handle each time, so the entry must stay in the table
    // until the loop is over.
    win::detail::modal_loop([dlg] { return win::find_dialog(dlg)->ended; });
    win::the_backend().close_dialog(dlg);
  }
  dw = win::find_dialog(dlg);
  int result = dw->result;
  // The result and the list of controls belong to the dialog's entry, so both are used before the
  // entry is erased. The queue is swept last, because the sweep drops messages whose window
  // is_window no longer knows; messages without a window stay.
  for (const win::ControlView& c : dw->view.controls) state().controls.erase(c.hwnd);
  state().dialogs.erase(dlg);
  // Messages still queued for the dialog die with it.
  auto& q = state().queue;
  q.erase(std::remove_if(
              q.begin(), q.end(),
              [](const win::Queued& m) { return m.msg.hwnd != 0 && !win::is_window(m.msg.hwnd); }),
          q.end());
  return result;
}

// Only marks the dialog; DialogBox removes it once its loop sees the mark. The first result
// stands, and a second call returns 0.
BOOL EndDialog(HWND dlg, int result) {
  win::ModalDialog* d = win::find_dialog(dlg);
  if (!d || d->ended) return 0;
  d->ended = true;
  d->result = result;
  return 1;
}

void SetDlgItemText(HWND dlg, int id, const char* text) {
  win::set_control_text(win::control_of(dlg, id), text ? text : "");
}

int GetDlgItemText(HWND dlg, int id, char* text, int size) {
  if (!text || size <= 0) return 0;
  const win::ControlView* c = win::find_control(win::control_of(dlg, id));
  // One byte is kept for the closing zero: with size 5, "abcdef" gives "abcd" and returns 4. A
  // missing control gives an empty text and 0.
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

// Returns nonzero when the window was disabled before, whatever it is now; an unknown handle also
// gives 0.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND dialog = 0;
  bool* enabled = nullptr;
  if (win::TopWindow* w = win::find_window(hwnd)) enabled = &w->enabled;
  else if (win::ModalDialog* d = win::find_dialog(hwnd)) enabled = &d->enabled;
  else if (win::ControlView* c = win::find_control(hwnd, &dialog)) enabled = &c->enabled;
  if (!enabled) return 0;
  BOOL was_disabled = !*enabled;
  *enabled = enable != 0;
  // dialog is set only when the handle named a control. The back end is told only of a real
  // change: enabling a disabled control compares 1 with 0, enabling an enabled one 0 with 0.
  if (dialog && was_disabled != !*enabled) win::dialog_changed(dialog);
  return was_disabled;
}

// ---- message boxes, sound, metrics, icons ----------------------------------------------------

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  win::State& s = state();
  win::MessageBoxView box;
  box.box = s.next_box++;
  box.owner = win::is_window(owner) ? owner : 0;
  box.text = text ? catalogue::text_cp1251(text) : "";
  box.caption = catalogue::text_cp1251(caption ? caption : "Error");
  box.type = type;
  // The number must be in the set before the loop starts, as the loop runs only while it is there.
  s.open_boxes.insert(box.box);
  win::the_backend().show_message_box(box);
  int id = box.box;
  win::detail::modal_loop([id] { return !state().open_boxes.count(id); });
  return IDOK;
}

void MessageBeep(UINT type) { win::the_backend().beep(type); }

// Each successful call makes a new handle, even for the same icon, and live_icon_count counts it
// until DestroyIcon drops it. The resource itself is not freed. Numeric names give 0.
HICON LoadIcon(HINSTANCE, const char* name) {
  const res::Icon* icon = win::icon_resource(name);
  if (!icon) return 0;
  HICON h = win::kIconTag | state().next_handle++;
  state().icons[h] = icon;
  return h;
}

BOOL DestroyIcon(HICON icon) { return state().icons.erase(icon) ? 1 : 0; }
