// The built-in raster font, for codes 32..255 of the DOS Cyrillic code page: 224 glyphs of 16
// row bytes, bit 7 the leftmost pixel.
#pragma once
#include <cstddef>
#include <cstdint>

// A constant table built at compile time.
extern const uint8_t* const font2;  // 224 * 16 bytes
constexpr size_t font2_size = size_t{224} * 16;
