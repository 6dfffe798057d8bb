// Glyph drawing: one character command in the raster font font2 or the stroke font symbset.
#include "render/glyphs.h"

#include "fonts/font2.h"
#include "fonts/symbset.h"
#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "render/paint_state.h"
#include "shell/settings.h"

namespace {

int16_t xc, yc;  // picture point of a grid cell
int16_t xx, yy;  // and its device point

// How far below the anchor a stroke row lies, in picture units: rows are 50 units high
// for 480-row pictures, 480/7 for 350 rows and 60 for 200 rows (row 15 is on the anchor).
int16_t row_offset(int row) {
  switch (f_ymax) {
    case 479: return low16(int64_t{50} * (15 - row));
    case 349: return low16((int64_t{480} * (15 - row)) / 7);
    default: return low16(int64_t{60} * (15 - row));
  }
}

// 8 x 16 device pixels from the anchor's device point, whatever the picture area; the
// pending end point is dropped unpainted.
void raster_glyph(HDC hdc, uint8_t k, int16_t x, int16_t y) {
  int16_t X = map_x(x);
  int16_t Y = map_y(y);
  for (int i = 0; i < 16; ++i) {
    unsigned maska = 256;
    for (int j = 0; j < 8; ++j) {
      maska >>= 1;
      if (font2[size_t(k) * 16 + size_t(i)] & maska) SetPixel(hdc, X + j, Y + i, col[curr_col]);
    }
  }
  xx_o = -1;
  yy_o = -1;
}

void stroke_glyph(HDC hdc, uint8_t k, int16_t x, int16_t y) {
  SelectObject(hdc, hpen_char[curr_col]);
  const int8_t* s = symbset;
  for (int passed = 0; passed < k; ++s)
    if (*s == 0) ++passed;
  for (; *s != 0; ++s) {
    int8_t  v = *s;
    uint8_t n = uint8_t((v < 0 ? -int(v) : int(v)) - 1);
    int     column = n % 8;
    int     row = n / 8;
    xc = low16(x + 50 * column);
    yc = low16(y + row_offset(row));
    xx = map_x(xc);
    yy = map_y(yc);
    if (v < 0) {
      if (xx_o >= 0) SetPixel(hdc, xx_o, yy_o, col[curr_col]);
      MoveTo(hdc, xx, yy);
      xx_o = -1;
      yy_o = -1;
    } else if (!(xx == xx_o && yy == yy_o)) {
      xx_o = xx;
      yy_o = yy;
      LineTo(hdc, xx, yy);
    }
  }
  if (xx_o >= 0) SetPixel(hdc, xx_o, yy_o, col[curr_col]);
  SelectObject(hdc, hpen[curr_col]);
  xx_o = -1;
  yy_o = -1;
}

}  // namespace

void draw_char(HDC hdc, uint8_t code, int16_t x, int16_t y) {
  uint8_t k = uint8_t(code - 32);
  if (k == 0) return;  // the blank changes nothing, not even the pending end point
  if (matr != 0) raster_glyph(hdc, k, x, y);
  else stroke_glyph(hdc, k, x, y);
}
