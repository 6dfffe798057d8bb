// The stroke font's glyphs, as readable data (see glyph_source.h for the notation).
// Codes 32..127 are in stroke_ascii.inc, codes 128..255 in stroke_high.inc.
#pragma once
#include "fonts/glyph_source.h"

namespace fontsrc {
inline constexpr StrokeGlyph stroke_glyphs[] = {
#include "fonts/stroke_ascii.inc"
#include "fonts/stroke_high.inc"
};
}  // namespace fontsrc
