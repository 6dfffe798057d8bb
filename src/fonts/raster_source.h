// The raster font's glyphs, as readable data (see glyph_source.h for the notation).
#pragma once
#include "fonts/glyph_source.h"

namespace fontsrc {
inline constexpr RasterGlyph raster_glyphs[] = {
#include "fonts/raster_glyphs.inc"
};
}  // namespace fontsrc
