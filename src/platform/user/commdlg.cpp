// The open-file dialog: the request is built from the record, the back end runs the dialog
// while the window services keep repainting, and the answer goes back into the record's
// buffers within their sizes.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/catalogue.h"
#include "platform/path_split.h"
#include "platform/user/commdlg.h"
#include "platform/user/user_internal.h"

namespace win {
namespace {

// The open dialogs: a number for the next one, and each one's result once the back end
// reported it (empty while it is still up); and what CommDlgExtendedError answers.
struct OpenDialogs {
  unsigned clean_start = 0;  // of the window services, when these were kept
  std::map<int, std::optional<OpenFileResult>> open;
  int next = 1;
  DWORD error = 0;
};

// A clean start of the window services forgets them too.
OpenDialogs& open_dialogs() {
  static auto* o = new OpenDialogs;
  if (o->clean_start != detail::clean_starts()) {
    *o = OpenDialogs{};
    o->clean_start = detail::clean_starts();
  }
  return *o;
}

int new_open_dialog() {
  OpenDialogs& o = open_dialogs();
  int id = o.next++;
  o.open[id] = std::nullopt;
  return id;
}

std::optional<OpenFileResult> take_open_result(int dialog) {
  auto it = open_dialogs().open.find(dialog);
  if (it == open_dialogs().open.end()) return std::nullopt;
  return it->second;
}

void set_open_result(int dialog, const OpenFileResult& result) {
  auto it = open_dialogs().open.find(dialog);
  if (it != open_dialogs().open.end() && !it->second) it->second = result;
}

void end_open_dialog(int dialog) { open_dialogs().open.erase(dialog); }

DWORD& last_dialog_error() { return open_dialogs().error; }

}  // namespace

namespace input {

void open_dialog_done(int dialog, const OpenFileResult& result) {
  queue_input([=] { set_open_result(dialog, result); });
}

}  // namespace input
}  // namespace win

namespace {

// The record's size as the program fills it in: 72 bytes on the system it was written for.
constexpr DWORD kRecordSize = 72;

// Pairs of display text and pattern, each zero-terminated, ended by an empty string.
std::vector<win::FileFilter> parse_filters(const char* p) {
  std::vector<win::FileFilter> filters;
  if (!p) return filters;
  while (*p) {
    win::FileFilter f;
    f.text = p;
    p += f.text.size() + 1;
    f.text = catalogue::text_cp1251(f.text.c_str());
    if (!*p) break;  // a display text without its pattern ends the list
    f.pattern = p;
    p += f.pattern.size() + 1;
    filters.push_back(std::move(f));
  }
  return filters;
}

BOOL fail(DWORD code) {
  win::last_dialog_error() = code;
  return 0;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  win::last_dialog_error() = 0;
  if (!ofn) return fail(CDERR_INITIALIZATION);
  if (ofn->lStructSize != kRecordSize && ofn->lStructSize != sizeof(OPENFILENAME))
    return fail(CDERR_STRUCTSIZE);

  win::OpenFileRequest request;
  request.owner = win::window_view(ofn->hwndOwner, nullptr) ? ofn->hwndOwner : 0;
  request.filters = parse_filters(ofn->lpstrFilter);
  DWORD count = DWORD(std::max<size_t>(request.filters.size(), 1));
  request.filter_index = std::clamp<DWORD>(ofn->nFilterIndex, 1, count);
  if (ofn->lpstrFile && ofn->nMaxFile > 0)
    request.initial_file.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  if (ofn->lpstrInitialDir) request.initial_dir = ofn->lpstrInitialDir;
  if (ofn->lpstrTitle) request.title = ofn->lpstrTitle;
  request.flags = ofn->Flags;
  request.dialog = win::new_open_dialog();

  int dialog = request.dialog;
  win::backend().begin_open_dialog(request);
  win::detail::modal_loop([dialog] { return win::take_open_result(dialog).has_value(); });
  win::OpenFileResult result = *win::take_open_result(dialog);
  win::end_open_dialog(dialog);

  switch (result.outcome) {
    case win::OpenFileResult::Outcome::cancelled: return 0;
    case win::OpenFileResult::Outcome::failed:
      return fail(result.error != 0 ? result.error : CDERR_DIALOGFAILURE);
    case win::OpenFileResult::Outcome::chosen: break;
  }

  // A path cut to fit would name another file, so a path or title that does not fit is an
  // error, as the dialog itself reports it.
  const std::string& path = result.path;
  const size_t title_at = path_split::folder_length(path);
  std::string title = path.substr(title_at);
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) return fail(FNERR_BUFFERTOOSMALL);
  if (ofn->lpstrFileTitle && title.size() + 1 > ofn->nMaxFileTitle)
    return fail(FNERR_BUFFERTOOSMALL);

  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  if (ofn->lpstrFileTitle) std::memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
  ofn->nFilterIndex = std::clamp<DWORD>(result.filter_index, 1, count);
  ofn->nFileOffset = WORD(std::min<size_t>(title_at, 0xFFFF));
  size_t dot = title.find_last_of('.');
  ofn->nFileExtension =
      WORD(std::min<size_t>(dot == std::string::npos ? path.size() : title_at + dot + 1, 0xFFFF));
  return 1;
}

DWORD CommDlgExtendedError() { return win::last_dialog_error(); }
