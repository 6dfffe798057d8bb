// The command handler: what each menu command and accelerator key does to the view
// settings, the check marks and the window.
#include "shell/commands.h"

#include <cstdint>

#include "picture/open.h"
#include "platform/user/user.h"
#include "shell/browse.h"
#include "shell/dialogs.h"
#include "shell/radez.h"
#include "shell/settings.h"

namespace {

// The five items of the line-width popup and the width each sets; exactly one carries the
// check mark. The last one asks for its width in a dialog.
struct LineWidthItem {
  int     id;
  int16_t width;  // 0: asked for
};
const LineWidthItem line_width_items[] = {
    {IDM_THIN, 1}, {IDM_MEDIUM, 2}, {IDM_THICK, 7}, {IDM_VERYTHICK, 16}, {IDM_PENWIDTH, 0},
};

// The width a fixed-width item sets, or 0.
int16_t fixed_width(WPARAM id) {
  for (const LineWidthItem& item : line_width_items)
    if (WPARAM(item.id) == id) return item.width;
  return 0;
}

void mark_line_width(int id) {
  HMENU menu = GetMenu(hWnd);
  for (const LineWidthItem& item : line_width_items)
    CheckMenuItem(menu, UINT(item.id), item.id == id ? MF_CHECKED : MF_UNCHECKED);
}

void mark(int id, int16_t on) {
  CheckMenuItem(GetMenu(hWnd), UINT(id), on ? MF_CHECKED : MF_UNCHECKED);
}

int16_t toggled(int16_t flag) { return flag == 0 ? 1 : 0; }

// The whole client area drawn again from scratch at the next paint.
void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, 1); }

void set_line_width(HWND hwnd, int id, int16_t width) {
  t_lin = width;
  mark_line_width(id);
  repaint(hwnd);
}

void run_about(HWND hwnd) {
  FARPROC lpproc = MakeProcInstance(ABOUT, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(IDD_ABOUT), hwnd, lpproc);
  FreeProcInstance(lpproc);
}

// Proportional, inverse, raster font where the last picture area allows it, thin lines.
// It only sets values, so running it again changes nothing.
void presentation_preset(HWND hwnd) {
  propor = 1;
  invers = 1;
  mark(IDM_PROPOR, propor);
  mark(IDM_INVERS, invers);
  if (tst_rastr() == 1) {
    matr = 1;
    work_rastr();
  }
  set_line_width(hwnd, IDM_THIN, fixed_width(IDM_THIN));
}

}  // namespace

LRESULT do_command(HWND hwnd, WPARAM id) {
  switch (id) {
    case IDM_ABOUT: run_about(hwnd); break;
    case IDM_EXIT: DestroyWindow(hwnd); break;
    case IDM_OPEN:
      openzo();
      follow_shown_file(hwnd);
      repaint(hwnd);
      break;
    case IDM_THIN:
    case IDM_MEDIUM:
    case IDM_THICK:
    case IDM_VERYTHICK: set_line_width(hwnd, int(id), fixed_width(id)); break;
    case IDM_PROPOR:
      propor = toggled(propor);
      mark(IDM_PROPOR, propor);
      repaint(hwnd);
      break;
    case IDM_FILEINFO: help_file(hwnd); break;
    case IDM_INVERS:
      invers = toggled(invers);
      mark(IDM_INVERS, invers);
      repaint(hwnd);
      break;
    case IDM_RASTER:
      // Toggled only where the raster font is allowed; the second call moves the mark.
      if (work_rastr()) {
        matr = toggled(matr);
        work_rastr();
        repaint(hwnd);
      }
      break;
    case IDM_PENWIDTH:
      // The mark moves first: it records the command, whatever the dialog gives.
      mark_line_width(IDM_PENWIDTH);
      OpHand();
      repaint(hwnd);
      break;
    case IDM_PRESET: presentation_preset(hwnd); break;
    default: break;
  }
  return 0;
}
