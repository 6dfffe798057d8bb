// One glyph drawn on its own: the paint state that DrawLines would make for it, glyph drawing,
// and the state put back.
#include "offscreen/glyph.h"

#include "picture/picture.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"
#include "render/drawlines.h"
#include "render/glyphs.h"
#include "render/paint_state.h"
#include "shell/settings.h"

namespace offscreen {

namespace {

// Draws every pixel as a square block, for the raster font at a size one can judge.
class ScaledDevice final : public gdi::Device {
 public:
  ScaledDevice(gdi::Framebuffer& fb, int left, int top, int scale)
      : fb_(fb), left_(left), top_(top), scale_(scale) {}
  void rectangle(int, int, int, int, const gdi::Pen&, const gdi::Brush&) override {}
  void move_to(int, int) override {}
  void line_to(int, int, int, int, const gdi::Pen&) override {}
  void set_pixel(int x, int y, COLORREF c) override {
    const int l = left_ + x * scale_, t = top_ + y * scale_;
    fb_.fill_rect(l, t, l + scale_, t + scale_, c);
  }

 private:
  gdi::Framebuffer& fb_;
  int left_, top_, scale_;
};

// What one glyph sets of the paint state, the record and the settings, as it was before.
struct Kept {
  int16_t ymax, inverse, raster;
  int16_t left, top;
  int32_t width, height;
  int16_t colour, pending_x, pending_y;
  uint8_t grey;
  COLORREF palette[16];
  HPEN line_pen, char_pen;
};

Kept keep(int c) {
  Kept k{f_ymax, invers, matr, x0, y0, dx, dy, curr_col, xx_o, yy_o, xr, {}, hpen[c], hpen_char[c]};
  for (int i = 0; i < 16; ++i) k.palette[i] = col[i];
  return k;
}

void put_back(const Kept& k, int c) {
  f_ymax = k.ymax, invers = k.inverse, matr = k.raster;
  x0 = k.left, y0 = k.top, dx = k.width, dy = k.height;
  curr_col = k.colour, xx_o = k.pending_x, yy_o = k.pending_y;
  xr = k.grey;
  for (int i = 0; i < 16; ++i) col[i] = k.palette[i];
  hpen[c] = k.line_pen, hpen_char[c] = k.char_pen;
}

bool fits16(int v) { return v >= -32768 && v <= 32767; }

}  // namespace

bool draw_glyph(gdi::Framebuffer& fb, uint8_t code, bool raster, int left, int top, int scale,
                int colour) {
  if (code < 32 || colour < 0 || colour > 15 || scale < 1 || scale > 64) return false;
  if (!fits16(left) || !fits16(top)) return false;
  const Kept kept = keep(colour);

  // As DrawLines starts a paint: the palette for the screen height and the inverse setting,
  // the pens of the colour from it, no pending end point.
  f_ymax = 479;
  invers = 0;
  xr = 0;
  make_palette();
  hpen[colour] = CreatePen(PS_SOLID, 1, col[colour]);
  hpen_char[colour] = CreatePen(PS_SOLID, kGlyphStrokeWidth, col[colour]);
  curr_col = int16_t(colour);
  xx_o = yy_o = -1;
  matr = raster ? 1 : 0;

  if (raster) {
    ScaledDevice scaled(fb, left, top, scale);
    HDC dc = gdi::create_dc({&scaled});
    x0 = 0, y0 = 0, dx = 32000, dy = 24000;  // one picture unit, one pixel
    draw_char(dc, code, 0, 0);
    gdi::release_dc(dc);
  } else {
    HDC dc = gdi::create_dc({&fb});
    HGDIOBJ before = SelectObject(dc, hpen[colour]);
    // A 480-row picture's grid: 50 units a cell both ways.
    x0 = int16_t(left), y0 = int16_t(top), dx = 640 * scale, dy = 480 * scale;
    draw_char(dc, code, 0, 0);
    SelectObject(dc, before);
    gdi::release_dc(dc);
  }

  DeleteObject(hpen[colour]);
  DeleteObject(hpen_char[colour]);
  put_back(kept, colour);
  return true;
}

}  // namespace offscreen
