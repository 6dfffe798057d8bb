// Line painting on a bare block of RGB pixels (3 bytes a pixel, red first, rows top to
// bottom), as the framebuffer uses it. paint_line takes the fast routines where a line
// allows them and the general exact ones otherwise; paint_line_general always takes the
// general ones. Both paint exactly the same pixels, and tests check that they do.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace gdi::raster {

struct Pixels {
  uint8_t* p;
  int64_t w, h;
};

// A line from (x0, y0) to (x1, y1); widths 0 and 1 are one pixel wide and leave out the end.
void paint_line(const Pixels& s, int x0, int y0, int x1, int y1, int width, COLORREF colour);
void paint_line_general(const Pixels& s, int x0, int y0, int x1, int y1, int width,
                        COLORREF colour);

}  // namespace gdi::raster
