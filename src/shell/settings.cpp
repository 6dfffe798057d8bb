// The view settings and the rule that decides when the raster font may be used.
#include "shell/settings.h"

#include "picture/picture.h"
#include "platform/user/user.h"
#include "render/drawlines.h"
#include "shell/commands.h"
#include "shell/radez.h"

int16_t t_lin = 1;
int16_t propor = 0;
int16_t invers = 0;
int16_t matr = 0;

void reset_settings() {
  t_lin = 1;
  propor = 0;
  invers = 0;
  matr = 0;
}

// The raster glyphs are always 8 x 16 device pixels, so they are admitted only where a
// picture made for 640 x 480 is shown at roughly that size.
int tst_rastr() {
  if (FileSize == 0 || f_ymax == 0) return 0;
  if (f_ymax != 479) return 0;
  if (dx < 580 || dx > 790) return 0;
  if (dy < 410 || dy > 620) return 0;
  return 1;
}

// Never sets matr: once cleared, the raster font stays off until the user asks again.
int work_rastr() {
  HMENU menu = GetMenu(hWnd);
  if (tst_rastr() == 1) {
    EnableMenuItem(menu, IDM_RASTER, MF_ENABLED);
    CheckMenuItem(menu, IDM_RASTER, matr != 0 ? MF_CHECKED : MF_UNCHECKED);
    return 1;
  }
  matr = 0;
  CheckMenuItem(menu, IDM_RASTER, MF_UNCHECKED);
  EnableMenuItem(menu, IDM_RASTER, MF_DISABLED | MF_GRAYED);
  return 0;
}
