// Browsing a folder and following the shown file: neighbours found by the folder services
// and opened through the openers; a watched file read again once its writes have settled.
#include "shell/browse.h"

#include <cstring>

#include "picture/open.h"
#include "platform/bounded.h"
#include "platform/folder.h"
#include "platform/user/user.h"
#include "shell/zoom.h"

namespace {

// The folder's pictures, by the rule of the open dialog's first filter.
const char kPictureExtension[] = ".zo";

char neighbour[4096];  // the path of the picture to open next
char followed[4096];   // the shown file as it was when last followed

void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, 1); }

}  // namespace

void reset_browsing() { followed[0] = 0; }

int browse(HWND hwnd, int which) {
  if (shown_path[0] == 0 ||
      !FindFolderFile(shown_path, kPictureExtension, which, neighbour, sizeof neighbour) ||
      std::strcmp(neighbour, shown_path) == 0) {
    MessageBeep(MB_ICONHAND);
    return 0;
  }
  open_named(neighbour);
  follow_shown_file(hwnd);
  repaint(hwnd);
  return 1;
}

int browse_key(HWND hwnd, WPARAM vk) {
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return 0;
  switch (vk) {
    case VK_NEXT:
    case VK_SPACE: browse(hwnd, FIND_NEXT); return 1;
    case VK_PRIOR:
    case VK_BACK: browse(hwnd, FIND_PREVIOUS); return 1;
    case VK_HOME: browse(hwnd, FIND_FIRST); return 1;
    case VK_END: browse(hwnd, FIND_LAST); return 1;
    default: return 0;
  }
}

void follow_shown_file(HWND hwnd) {
  KillTimer(hwnd, ID_SETTLE);
  // Another file is another picture: the normal view. The same one again (a cancelled
  // dialog, a file opened anew) keeps the view.
  if (std::strcmp(followed, shown_path) != 0) reset_zoom();
  format_cut(followed, "%s", shown_path);
  if (shown_opened) WatchFile(hwnd, shown_path);
  else UnwatchFile(hwnd);
}

void shown_file_changed(HWND hwnd, WPARAM what) {
  // Every write starts the quiet interval again; a removal ends the following, and the
  // picture stays as it is.
  if (what == FILE_CHANGED) SetTimer(hwnd, ID_SETTLE, kSettleMillis, nullptr);
  else KillTimer(hwnd, ID_SETTLE);
}

void shown_file_settled(HWND hwnd) {
  KillTimer(hwnd, ID_SETTLE);
  if (shown_path[0] == 0) return;
  // As if chosen in the dialog, whichever opener showed it first, so that the caption and
  // the record agree afterwards (a file named on the command line then shows its title
  // alone); the view stays.
  format_cut(neighbour, "%s", shown_path);
  open_named(neighbour);
  repaint(hwnd);
}
