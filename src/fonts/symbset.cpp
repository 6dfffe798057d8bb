// The stroke font table, built at compile time from its readable source.
#include "fonts/symbset.h"
#include "fonts/glyph_source.h"
#include "fonts/stroke_source.h"

namespace {
constexpr size_t kSize = fontsrc::stroke_table_size(fontsrc::stroke_glyphs);
constexpr auto kTable = fontsrc::build_stroke_table<kSize>(fontsrc::stroke_glyphs);
}  // namespace

const int8_t* const symbset = kTable.data();
const size_t symbset_size = kSize;
