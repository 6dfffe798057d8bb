// DrawLines: paints the loaded picture into the client area, walking the command stream
// in place from its first command to the end of the file.
#include "render/drawlines.h"

#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/user/cursor.h"
#include "render/glyphs.h"
#include "render/paint_state.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "shell/zoom.h"

int32_t dx = 0;
int32_t dy = 0;

void reset_picture_area() {
  dx = 0;
  dy = 0;
}

COLORREF col[16];
HPEN     hpen[16];
HPEN     hpen_char[16];
int16_t  char_lin;
int16_t  x0, y0;
int16_t  curr_col;
int16_t  col_o;
int16_t  xx_o, yy_o;
uint8_t  xr;

namespace {

uint32_t       count;   // bytes of the stream not yet read
const uint8_t* ind;     // next byte of the stream
int16_t        aa, bb;  // first and second word of the command
int16_t        x, y;    // its picture point
int16_t        xx, yy;  // and its device point
HCURSOR        hCursor;
HBRUSH         hbrush;
HPEN           hpenOld;
HBRUSH         hbrushOld;

uint8_t read_byte() {
  uint8_t b = *ind++;
  --count;
  return b;
}

// A command word: 16-bit signed, low byte first.
int16_t read_word() {
  uint8_t lo = read_byte();
  uint8_t hi = read_byte();
  return low16(int32_t(lo) | (int32_t(hi) << 8));
}

// |w| - 1: a coordinate from its stored word.
int16_t coordinate(int16_t w) { return low16((w < 0 ? -int32_t(w) : int32_t(w)) - 1); }

// Colour index i with one bit of it per channel (red 4, green 2, blue 1); 8 is a grey.
COLORREF bit_colour(int i, int set, int clear) {
  return RGB((i & 4) ? set : clear, (i & 2) ? set : clear, (i & 1) ? set : clear);
}

// The picture area and its background rectangle. Zoomed, the area is the normal one made
// larger and drawn from the device's (0, 0), which the viewport origin moves to where the
// view shows it; the picture's device points then stay within the area, as at zoom 1.
void picture_area(HDC hdc) {
  fit_picture_area(&dx, &dy, &x0, &y0);
  if (zoom_step > 0) {
    zoomed_area(&dx, &dy);
    x0 = 0;
    y0 = 0;
    SetViewportOrg(hdc, -view_x, -view_y);
  }
  Rectangle(hdc, x0, y0, x0 + dx, y0 + dy);
}

// The width of the character pens follows the picture area's size, between t_lin / 4 and
// a cap of (2 * t_lin) / 3 that comes last.
void character_pen_width() {
  char_lin = low16((int64_t(dx) * t_lin * dy) / 614400);
  if (char_lin < 1) char_lin = 1;
  if (low16(t_lin / 4) > char_lin) char_lin = low16(t_lin / 4);
  while (low16((2 * t_lin) / 3) < char_lin) char_lin = low16(char_lin - 1);
}

}  // namespace

void make_palette() {
  if (f_ymax > 199) {
    for (int i = 0; i < 16; ++i) {
      if (invers != 0)
        col[i] = i == 8  ? RGB(195, 195, 195)
                 : i < 8 ? bit_colour(i, 105, 255)
                         : bit_colour(i, 0, 220);
      else
        col[i] = i == 8 ? RGB(60, 60, 60) : i < 8 ? bit_colour(i, 160, 0) : bit_colour(i, 255, 15);
    }
  } else {
    col[0] = RGB(xr, xr, xr);
    for (int i = 1; i < 16; ++i) col[i] = RGB(255 - xr, 255 - xr, 255 - xr);
  }
}

// A zero or negative display aspect would divide by zero in the proportional fit; it counts
// as square pixels there.
void fit_picture_area(int32_t* width, int32_t* height, int16_t* left, int16_t* top) {
  if (propor == 1) {
    int64_t ax = aspx, ay = aspy;
    if (ax <= 0 || ay <= 0) ax = ay = 1;
    *width = cxClient;
    *height = int32_t((int64_t(cxClient) * ax * 3) / (ay * 4));
    if (int32_t(cyClient) >= *height) {
      *left = 0;
      *top = low16((int32_t(cyClient) - *height) / 2);
    } else {
      *height = cyClient;
      *width = int32_t((int64_t(cyClient) * 4 * ay) / (3 * ax));
      *top = 0;
      *left = low16((int32_t(cxClient) - *width) / 2);
    }
  } else {
    *left = 0;
    *top = 0;
    *width = cxClient;
    *height = cyClient;
  }
}

int16_t map_x(int16_t px) { return low16(x0 + low16((int64_t(dx) * px) / 32000)); }
int16_t map_y(int16_t py) { return low16(y0 + low16((int64_t(dy) * py) / 24000)); }

namespace {

// The run of draw commands from ind on, the bulk of every picture: the steps that the walk
// in DrawLines takes for each, with the walk's state held in locals and written back at the
// end of the run. Product is the type of dx * x and dy * y: int32_t where the picture area
// lets them fit (the quotients are then the same as in 64 bits), int64_t otherwise.
template <typename Product>
[[gnu::always_inline]] inline void draw_run(HDC hdc) {
  const uint8_t* p = ind;
  uint32_t       left = count;
  int16_t        last_x = xx_o, last_y = yy_o;
  const Product  width = Product(dx), height = Product(dy);
  const int16_t  left_x = x0, top_y = y0;
  bool           drew = false;
  while (left >= 4) {
    const int16_t a = low16(int32_t(p[0]) | (int32_t(p[1]) << 8));
    if (a <= 0 || a >= 32001) break;
    const int16_t b = low16(int32_t(p[2]) | (int32_t(p[3]) << 8));
    p += 4;
    left -= 4;
    const int16_t px = coordinate(a), py = coordinate(b);
    const int16_t dev_x = low16(left_x + low16((width * px) / 32000));
    const int16_t dev_y = low16(top_y + low16((height * py) / 24000));
    if (dev_x == last_x && dev_y == last_y) continue;  // lands where the last line ended
    last_x = dev_x;
    last_y = dev_y;
    LineTo(hdc, dev_x, dev_y);
    drew = true;
  }
  ind = p;
  count = left;
  xx_o = last_x;
  yy_o = last_y;
  if (drew) col_o = curr_col;
}

// Whether dx * x and dy * y of every picture point fit 32 bits (|x|, |y| < 32768).
bool narrow_area() { return dx > -65536 && dx < 65536 && dy > -65536 && dy < 65536; }

}  // namespace

void DrawLines(HDC hdc) {
  if (FileSize == 0 || f_ymax == 0) return;

  hCursor = SetCursor(LoadCursor(0, IDC_WAIT));

  HPEN border;
  if (invers != 0) {
    hbrush = GetStockObject(WHITE_BRUSH);
    border = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    xr = 255;
  } else {
    hbrush = GetStockObject(BLACK_BRUSH);
    border = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    xr = 0;
  }
  hpenOld = SelectObject(hdc, border);
  hbrushOld = SelectObject(hdc, hbrush);

  picture_area(hdc);
  SelectObject(hdc, hbrushOld);

  make_palette();
  character_pen_width();

  SelectObject(hdc, hpenOld);
  DeleteObject(border);
  for (int i = 0; i < 16; ++i) {
    hpen[i] = CreatePen(PS_SOLID, t_lin, col[i]);
    hpen_char[i] = CreatePen(PS_SOLID, char_lin, col[i]);
  }
  curr_col = 15;
  col_o = 15;
  xx_o = -1;
  yy_o = -1;
  SelectObject(hdc, hpen[curr_col]);

  work_rastr();

  ind = Buffer_firstcmd;
  count = f_firstcmd;
  const bool narrow = narrow_area();
  while (count != 0) {
    if (narrow) draw_run<int32_t>(hdc);
    else draw_run<int64_t>(hdc);
    if (count == 0) break;
    aa = read_word();
    if (aa >= 32001) {
      // A colour command ends the run without painting its end pixel.
      curr_col = low16(aa - 32001);
      SelectObject(hdc, hpen[curr_col]);
      xx_o = -9;
      continue;
    }
    bb = read_word();
    x = coordinate(aa);
    y = coordinate(bb);
    if (aa < 0 && bb < 0) {
      uint8_t code = read_byte();
      draw_char(hdc, code, x, y);
    } else if (aa > 0) {
      xx = map_x(x);
      yy = map_y(y);
      if (xx == xx_o && yy == yy_o) continue;  // lands on the pixel where the last line ended
      xx_o = xx;
      yy_o = yy;
      LineTo(hdc, xx, yy);
      col_o = curr_col;
    } else {
      if (xx_o >= 0) SetPixel(hdc, xx_o, yy_o, col[col_o]);
      MoveTo(hdc, map_x(x), map_y(y));
      xx_o = -1;
    }
  }

  if (xx_o >= 0) SetPixel(hdc, xx_o, yy_o, col[col_o]);
  if (zoom_step > 0) SetViewportOrg(hdc, 0, 0);
  SelectObject(hdc, hpenOld);
  for (int i = 0; i < 16; ++i) {
    DeleteObject(hpen[i]);
    DeleteObject(hpen_char[i]);
  }
  SetCursor(hCursor);
}
