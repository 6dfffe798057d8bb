// The drawing state of one paint, shared by the command walk and glyph drawing, defined in
// drawlines.cpp: rendering's own header, read elsewhere only by the way in without a window.
// It is made at the start of DrawLines and means nothing outside a paint (a glyph drawn on its
// own sets it up and puts it back, offscreen::draw_glyph).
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
extern uint8_t  xr;          // grey level of colour 0 in the two-colour palette

// Fills col for the picture's screen height f_ymax and invers (with xr for 200 rows).
void make_palette();

// Device column and row of a picture point: the area's corner plus dx * x / 32000 (and
// dy * y / 24000), the quotient truncated toward zero and kept in 16 bits.
int16_t map_x(int16_t x);
int16_t map_y(int16_t y);
