// The drawing state of one paint, shared by the command walk and glyph drawing: the render
// room's internal header, defined in drawlines.cpp. It is made at the start of DrawLines and means
// nothing outside a paint (tools that draw glyphs on their own set it up themselves).
#pragma once
#include <cstdint>

#include "platform/types.h"

extern COLORREF col[16];        // the palette: colour value of each colour index
extern HPEN     hpen[16];       // line pens, width t_lin
extern HPEN     hpen_char[16];  // character pens, width char_lin
extern int16_t  char_lin;
extern int16_t  x0, y0;      // device pixel of the picture area's top-left corner
extern int16_t  curr_col;    // current colour index
extern int16_t  col_o;       // colour of the last line drawn
extern int16_t  xx_o, yy_o;  // the pending end point; a negative xx_o means none

// Device column and row of a picture point: the area's corner plus dx * x / 32000 (and
// dy * y / 24000), the quotient truncated toward zero and kept in 16 bits.
int16_t map_x(int16_t x);
int16_t map_y(int16_t y);
