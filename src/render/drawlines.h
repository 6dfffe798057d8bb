// Painting the loaded picture into a device context.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Picture area of the latest paint, in pixels; 0 before the first paint.
extern int32_t dx;
extern int32_t dy;
void           reset_picture_area();  // back to 0 x 0, as before the first paint

// Paints the loaded picture (nothing when none is loaded) into hdc, which is in MM_TEXT.
void DrawLines(HDC hdc);
