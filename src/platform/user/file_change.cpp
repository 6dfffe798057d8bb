// Watched files: one watch per window, asked for news before the loops wait.
#include "platform/user/file_change.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/user/user_internal.h"

namespace win {

void post_file_changes() {
  State& s = state();
  std::erase_if(s.watches, [](const Watch& w) { return !find_window(w.hwnd); });
  for (Watch& w : s.watches) {
    unsigned news = w.watch->take_events();
    // A removal ends the watch: it is the last news of the file.
    if (news & kernel::FILE_GONE) post(w.hwnd, WM_FILECHANGE, FILE_REMOVED, 0);
    else if (news & kernel::FILE_WRITTEN) post(w.hwnd, WM_FILECHANGE, FILE_CHANGED, 0);
  }
  std::erase_if(s.watches, [](const Watch& w) { return !w.watch->active(); });
}

int watch_descriptor() {
  for (const Watch& w : state().watches)
    if (w.watch->active()) return w.watch->descriptor();
  return -1;
}

}  // namespace win

BOOL WatchFile(HWND hwnd, const char* path) {
  if (!win::find_window(hwnd) || !path || !*path) {
    UnwatchFile(hwnd);
    return 0;
  }
  std::string system_path = cp::valid_utf8(path) ? std::string(path) : cp::cp1251_to_utf8(path);
  // Another file of the same folder (the next picture, say) keeps the watch it has.
  for (win::Watch& w : win::state().watches)
    if (w.hwnd == hwnd && w.watch->switch_to(system_path)) {
      std::erase_if(win::state().queue, [&](const win::Queued& q) {
        return q.msg.hwnd == hwnd && q.msg.message == WM_FILECHANGE;
      });
      return 1;
    }
  UnwatchFile(hwnd);
  auto watch = std::make_unique<kernel::FileWatch>(system_path);
  if (!watch->active()) return 0;
  win::state().watches.push_back(win::Watch{hwnd, std::move(watch)});
  return 1;
}

void UnwatchFile(HWND hwnd) {
  win::State& s = win::state();
  std::erase_if(s.watches, [&](const win::Watch& w) { return w.hwnd == hwnd; });
  std::erase_if(s.queue, [&](const win::Queued& q) {
    return q.msg.hwnd == hwnd && q.msg.message == WM_FILECHANGE;
  });
}
