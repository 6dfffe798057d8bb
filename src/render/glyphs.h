// Glyph drawing: one character command in the raster font or the stroke font.
#pragma once
#include <cstdint>

#include "platform/types.h"

// One character command: the glyph of `code` (32..255) with its anchor at picture point
// (x, y), in the raster font when matr is set, else in the stroke font.
void draw_char(HDC hdc, uint8_t code, int16_t x, int16_t y);
