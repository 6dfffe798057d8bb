// Painting the loaded picture into a device context.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Picture area of the latest paint, in pixels; 0 before the first paint.
extern int32_t dx;
extern int32_t dy;
void           reset_picture_area();  // back to 0 x 0, as before the first paint

// The picture area of the normal view for the client area and the view settings now: its
// size and its top-left corner, as a paint at zoom 1 computes them. Changes nothing.
void fit_picture_area(int32_t* width, int32_t* height, int16_t* left, int16_t* top);

// Paints the loaded picture (nothing when none is loaded) into hdc, which is in MM_TEXT.
void DrawLines(HDC hdc);
