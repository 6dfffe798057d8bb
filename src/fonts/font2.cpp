// The raster font table, built at compile time from its readable source.
#include "fonts/font2.h"
#include "fonts/glyph_source.h"
#include "fonts/raster_source.h"

namespace {
constexpr auto kTable = fontsrc::build_raster_table(fontsrc::raster_glyphs);
}  // namespace

const uint8_t* const font2 = kTable.data();
