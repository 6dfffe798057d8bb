// Where modal windows go: the owner's place on the screen, the usable work area, and the
// frame a dialog asks the window manager for.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/backends/fltk/desktop_ui.h"

namespace win::desktop {

Host& host() {
  static Host h;
  return h;
}

// Room for a frame and a caption as window managers draw them (openbox: 1 + 1 pixels across,
// 20 + 1 down), with some to spare.
constexpr int kFrameAllowanceX = 12, kFrameAllowanceY = 36;

Area usable_area(int near_x, int near_y) {
  Area a;
  Fl::screen_work_area(a.x, a.y, a.w, a.h, near_x, near_y);
  a.x += kFrameAllowanceX / 2;
  a.y += kFrameAllowanceY - kFrameAllowanceX / 2;
  a.w = std::max(1, a.w - kFrameAllowanceX);
  a.h = std::max(1, a.h - kFrameAllowanceY);
  return a;
}

void place(Fl_Window* w, HWND owner, int x, int y, bool centre) {
  int ox = 0, oy = 0, ow = 0, oh = 0;
  bool has_owner =
      owner && host().client_on_screen && host().client_on_screen(owner, &ox, &oy, &ow, &oh);
  Area area = usable_area(has_owner ? ox : 0, has_owner ? oy : 0);
  int sx = area.x, sy = area.y, sw = area.w, sh = area.h;
  if (!has_owner) {
    ox = sx;
    oy = sy;
    ow = sw;
    oh = sh;
    centre = true;
  }
  int px = centre ? ox + (ow - w->w()) / 2 : ox + x;
  int py = centre ? oy + (oh - w->h()) / 2 : oy + y;
  px = std::clamp(px, sx, std::max(sx, sx + sw - w->w()));
  py = std::clamp(py, sy, std::max(sy, sy + sh - w->h()));
  w->position(px, py);
}

void show_modal_frame(Fl_Window* w) {
  w->resizable(nullptr);  // a window without a resizable part gets a fixed size
  w->show();
  // The Motif window manager hints, for the window managers that read them: functions
  // move and close; decorations border, title and window menu.
  struct {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  } hints = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(w), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
}

}  // namespace win::desktop
