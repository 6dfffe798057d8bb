// One glyph of a built-in font drawn on its own, outside any paint, by the program's own
// glyph drawing: for tools that show the fonts (the glyph sheet).
#pragma once
#include <cstdint>

#include "platform/gdi/framebuffer.h"

namespace offscreen {

// The pen of stroke glyphs drawn on their own, in pixels.
constexpr int kGlyphStrokeWidth = 2;

// Draws the glyph of `code` (32..255) in colour index `colour` (0..15) of the normal palette
// of a 480-row picture, `scale` pixels (1..64) to a cell of the font's 8 x 16 grid, with the
// cell's top-left corner at pixel (left, top), both within -32768..32767. The raster font
// draws each of its pixels as a scale x scale block there; the stroke font puts its anchor
// (column 0, row 15) there and draws with a pen kGlyphStrokeWidth wide. The paint state and
// the record's fields that glyph drawing reads are set up for the glyph and put back after
// it, so a loaded picture and its view are as they were. False, with nothing drawn, when an
// argument is out of its range.
bool draw_glyph(gdi::Framebuffer& fb, uint8_t code, bool raster, int left, int top, int scale,
                int colour);

}  // namespace offscreen
