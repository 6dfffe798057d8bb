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
// A line of a run. start_painted: the line's start disc is on the surface already in its
// colour (the line before ended there with the same pen, and nothing was drawn since), so a
// wide line need not paint it again. Gives whether this line's end disc is now painted whole,
// for the next line to rely on.
bool paint_run_line(const Pixels& s, int x0, int y0, int x1, int y1, int width, COLORREF colour,
                    bool start_painted);
void paint_line_general(const Pixels& s, int x0, int y0, int x1, int y1, int width,
                        COLORREF colour);

}  // namespace gdi::raster
