// The built-in stroke font, for codes 32..255 of the DOS Cyrillic code page: 224
// zero-terminated strings back to back (string k is code 32 + k); a byte v < 0 moves to cell
// |v| - 1, v > 0 draws to it; cell n is column n % 8, row n / 8, rows counted from 0 at the
// bottom.
#pragma once
#include <cstddef>
#include <cstdint>

// A constant table built at compile time.
extern const int8_t* const symbset;
extern const size_t symbset_size;  // bytes, the 224 terminators included
