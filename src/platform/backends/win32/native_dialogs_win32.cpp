// The modal windows on the Win32 API: dialog boxes built from the program's templates in
// memory (the system lays out their dialog units with their font), message boxes, and the
// system's open dialog with the program's filters.
// <windows.h> first: <commdlg.h> builds on it.
#include <windows.h>

#include <commdlg.h>

#include <map>

#include "platform/backends/win32/native.h"
#include "platform/backends/win32/native_common.h"

namespace native {
namespace {

// One open dialog box on the system's side. The entry owns its icons, which close_dialog destroys
// after the window; `owner` is kept so that it can be enabled again.
struct OpenDialogBox {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  std::map<int, HICON> icons;
  bool setting = false;  // texts set by the program are not reported back as typing
};

// Keyed by the platform's handle. A std::map keeps references to its entries valid while others
// are added, which show_dialog relies on for `d`.
std::map<Key, OpenDialogBox> dialogs;

// Gives 0 for a window not in the map. That is also the answer while a dialog is being created,
// because `hwnd` is filled in only once the creating call returns; dialog_proc then finds no entry
// and reports nothing.
Key dialog_key_of(HWND hwnd) {
  for (const auto& [key, d] : dialogs)
    if (d.hwnd == hwnd) return key;
  return 0;
}

// A dialog template in memory: words, with the items at double-word boundaries.
class Template {
 public:
  void word(WORD w) { words_.push_back(w); }
  // Low word first, as a double word lies in memory: 0x80C80000 is stored as 0x0000, 0x80C8.
  void dword(DWORD d) {
    word(LOWORD(d));
    word(HIWORD(d));
  }
  // Ends with a zero word, so an empty text still takes one word, which the template format needs
  // in its place.
  void text(const std::string& s) {
    for (wchar_t c : wide(s)) word(WORD(c));
    word(0);
  }
  // Pads by one word when the count is odd: after 23 words the next item starts at word 24.
  void align() {
    if (words_.size() % 2) word(0);
  }
  const WORD* data() const { return words_.data(); }

 private:
  std::vector<WORD> words_;
};

WORD class_atom(const std::string& name) {
  if (name == "BUTTON") return 0x0080;
  if (name == "EDIT") return 0x0081;
  return 0x0082;  // STATIC
}

INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  const Key key = dialog_key_of(hwnd);
  auto it = dialogs.find(key);
  const Events& events = the_events();
  switch (message) {
    case WM_INITDIALOG: return FALSE;  // the focus is set by show_dialog
    case WM_COMMAND: {
      if (it == dialogs.end()) return FALSE;
      const int id = LOWORD(wp);
      const int code = HIWORD(wp);
      // The length asked for has one more place for the closing zero; the second resize cuts the
      // text to what was really copied.
      if (code == EN_CHANGE) {
        if (!it->second.setting) {
          HWND edit = reinterpret_cast<HWND>(lp);
          std::wstring text(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
          text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
          events.dialog_text(key, id, narrow(text));
        }
        return TRUE;
      }
      // BN_CLICKED is 0, the same code that the messages for Enter and Escape carry, so both kinds
      // get past this test and `lp` tells them apart below.
      if (code != BN_CLICKED) return FALSE;
      // Enter and Escape come as IDOK and IDCANCEL without a control when no button of
      // that identifier took them.
      if (lp == 0 && id == IDOK) events.dialog_key(key, VK_RETURN);
      else if (lp == 0 && id == IDCANCEL) events.dialog_key(key, VK_ESCAPE);
      else events.dialog_button(key, id);
      return TRUE;
    }
    // Only reports the wish to close. The window stays until the program answers with
    // close_dialog.
    case WM_CLOSE:
      if (it != dialogs.end()) events.dialog_close(key);
      return TRUE;
    default: return FALSE;
  }
}

// Brings the controls to the state of the view, for a new dialog and for a changed one. `setting`
// is up throughout, because SetWindowTextW makes an edit send EN_CHANGE before it returns, and
// that would come back to the program as typing.
void apply(OpenDialogBox& d, const Dialog& view) {
  d.setting = true;
  for (const Control& c : view.controls) {
    HWND control = GetDlgItem(d.hwnd, c.id);
    if (!control) continue;
    if (c.class_name == "EDIT" ||
        (c.class_name == "STATIC" && (c.style & kStaticKindMask) != SS_ICON) ||
        c.class_name == "BUTTON") {
      const std::wstring want = wide(c.text);
      std::wstring now(size_t(GetWindowTextLengthW(control)) + 1, L'\0');
      now.resize(size_t(GetWindowTextW(control, now.data(), int(now.size()))));
      // Only a text that differs is set: setting an edit's text moves its caret to the start,
      // which would disturb a person who is typing.
      if (now != want) SetWindowTextW(control, want.c_str());
    }
    // A limit of 0 means the system's own maximum, not an edit that takes nothing.
    if (c.class_name == "EDIT") SendMessageW(control, EM_LIMITTEXT, WPARAM(c.limit), 0);
    EnableWindow(control, c.enabled);
  }
  d.setting = false;
}

// The system's handle of a window or dialog box of ours that owns a modal window.
HWND owner_handle(Key owner) {
  auto it = dialogs.find(owner);
  return it != dialogs.end() ? it->second.hwnd : window_handle(owner);
}

}  // namespace

// Each open box is asked in turn. The event functions only queue input, so the map does not change
// during the loop.
bool dialog_message(MSG* msg) {
  for (const auto& [key, d] : dialogs)
    if (d.hwnd && IsDialogMessageW(d.hwnd, msg)) return true;
  return false;
}

bool show_dialog(Key dialog, const Dialog& view) {
  Template t;
  // WS_VISIBLE is taken out so that the box appears only after its icons and texts are in place;
  // ShowWindow does that below.
  const DWORD style = (view.style & ~WS_VISIBLE) | (view.font.empty() ? 0 : DS_SETFONT);
  t.dword(style);
  t.dword(0);
  // Must equal the number of items written below, since the system reads that many.
  t.word(WORD(view.controls.size()));
  t.word(WORD(view.x));
  t.word(WORD(view.y));
  t.word(WORD(view.cx));
  t.word(WORD(view.cy));
  t.word(0);  // no menu
  t.word(0);  // the dialog class
  t.text(view.caption);
  // Tests the style and not the font's name: with DS_SETFONT set the system expects a size and a
  // name here, even an empty one, and would otherwise misread all that follows.
  if (style & DS_SETFONT) {
    t.word(WORD(view.point_size));
    t.text(view.font);
  }
  for (const Control& c : view.controls) {
    t.align();
    const bool icon = c.class_name == "STATIC" && (c.style & kStaticKindMask) == SS_ICON;
    t.dword(c.style | WS_CHILD | WS_VISIBLE | (c.enabled ? 0 : WS_DISABLED));
    t.dword(0);
    t.word(WORD(c.x));
    t.word(WORD(c.y));
    t.word(WORD(c.cx));
    t.word(WORD(c.cy));
    t.word(WORD(c.id));
    // Says that the next word is a class atom and not the start of a class name.
    t.word(0xFFFF);
    t.word(class_atom(c.class_name));
    // An icon static's title would be taken as the name of a resource to load, so it stays empty;
    // the icon is sent by STM_SETICON once the box exists.
    t.text(icon ? std::string() : c.text);
    t.word(0);  // no creation data
  }
  HWND owner = owner_handle(view.owner);
  OpenDialogBox& d = dialogs[dialog];
  d.owner = owner;
  d.hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), owner,
                                      dialog_proc, 0);
  // The entry goes away again, and the owner has not been disabled yet, so a failure leaves
  // nothing to undo.
  if (!d.hwnd) {
    dialogs.erase(dialog);
    return false;
  }
  for (const Control& c : view.controls)
    if (c.class_name == "STATIC" && (c.style & kStaticKindMask) == SS_ICON) {
      HICON made = make_icon(c.icon);
      if (!made) continue;
      d.icons[c.id] = made;
      SendDlgItemMessageW(d.hwnd, c.id, STM_SETICON, reinterpret_cast<WPARAM>(made), 0);
    }
  apply(d, view);
  // A disabled owner is what makes this modeless box behave as a modal one.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(d.hwnd, SW_SHOW);
  if (HWND focus = GetDlgItem(d.hwnd, view.focus_id)) {
    SetFocus(focus);
    SendMessageW(focus, EM_SETSEL, 0, -1);
  }
  return true;
}

void dialog_changed(Key dialog, const Dialog& view) {
  auto it = dialogs.find(dialog);
  if (it != dialogs.end()) apply(it->second, view);
}

// The entry is copied and erased first, so that messages sent while the window is destroyed find
// no dialog and report nothing. The owner is enabled before DestroyWindow; with it still disabled
// the system would activate some other window. The icons go last, when no control uses them.
void close_dialog(Key dialog) {
  auto it = dialogs.find(dialog);
  if (it == dialogs.end()) return;
  OpenDialogBox d = it->second;
  dialogs.erase(it);
  if (d.owner) EnableWindow(d.owner, TRUE);
  DestroyWindow(d.hwnd);
  for (const auto& [id, icon] : d.icons) DestroyIcon(icon);
  if (d.owner) SetForegroundWindow(d.owner);
}

void message_box(Key owner, const std::string& text, const std::string& caption, bool stop,
                 bool information) {
  const UINT icon = stop ? MB_ICONHAND : information ? MB_ICONINFORMATION : 0;
  MessageBoxW(owner_handle(owner), wide(text).c_str(), wide(caption).c_str(), MB_OK | icon);
}

OpenResult open_dialog(const OpenRequest& request) {
  // "text\0pattern\0" for each filter, and one more \0 at the end.
  std::wstring filters;
  // A filter "Text" with "*.txt" becomes Text\0*.txt\0, and the \0 after the loop closes the list.
  for (const Filter& f : request.filters) {
    filters += wide(f.text);
    filters += L'\0';
    filters += wide(f.pattern);
    filters += L'\0';
  }
  filters += L'\0';
  std::wstring file = wide(request.initial_file);
  for (wchar_t& c : file)
    if (c == L'/') c = L'\\';
  // The buffer starts with the proposed name and is also where the system writes the chosen path,
  // hence the room far beyond the name.
  file.resize(32768, L'\0');
  std::wstring dir = wide(request.initial_dir);
  for (wchar_t& c : dir)
    if (c == L'/') c = L'\\';
  const std::wstring title = wide(request.title);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_handle(request.owner);
  ofn.lpstrFilter = request.filters.empty() ? nullptr : filters.c_str();
  ofn.nFilterIndex = request.filter_index;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = DWORD(file.size());
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.Flags = request.flags | OFN_EXPLORER | OFN_NOCHANGEDIR;
  OpenResult result;
  // False means both a cancel and a failure; CommDlgExtendedError gives 0 for a cancel, which
  // leaves the result at its default, cancelled.
  if (GetOpenFileNameW(&ofn)) {
    result.outcome = OpenResult::chosen;
    // c_str() stops at the first zero, so the unused rest of the buffer does not get into the
    // path.
    result.path = slashed(narrow(file.c_str()));
    result.filter_index = ofn.nFilterIndex;
  } else if (const DWORD error = CommDlgExtendedError(); error != 0) {
    result.outcome = OpenResult::failed;
    result.error = error;
  }
  return result;
}

}  // namespace native
