// The two built-in fonts, for codes 32..255 of the DOS Cyrillic code page.
//   symbset: a stroke font, 224 zero-terminated strings back to back (string k is code 32 + k);
//            a byte v < 0 moves to cell |v| - 1, v > 0 draws to it; cell n is column n % 8,
//            row n / 8, rows counted from 0 at the bottom.
//   font2:   a raster font, 224 glyphs of 16 row bytes, bit 7 the leftmost pixel.
#pragma once
#include <cstddef>
#include <cstdint>

// Both point at constant tables built at compile time.
extern const int8_t* const symbset;
extern const size_t symbset_size;   // bytes, the 224 terminators included
extern const uint8_t* const font2;  // 224 * 16 bytes
constexpr size_t font2_size = size_t{224} * 16;
