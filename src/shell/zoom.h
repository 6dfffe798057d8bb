// Looking closer: the zoom steps, the part of the zoomed picture area the client area shows,
// and the keys and mouse actions that change them.
#pragma once
#include <cstdint>

#include "platform/types.h"

// The farthest a stroke glyph's cells lie from its anchor, in picture units: 7 columns of 50
// to the right, and 15 rows below it, the tallest rows (480/7 units) being those of 350-row
// pictures.
constexpr int32_t kGlyphReachRight = 7 * 50;
constexpr int32_t kGlyphReachDown = 15 * 480 / 7;

// The largest zoomed picture area the renderer's arithmetic holds. A device point is a 16-bit
// signed value, and the farthest point drawn is a glyph cell of a character at the picture's
// right or bottom edge (x 32000, y 24000, plus the reach): mapped, it must stay within 32767,
// or it wraps to the far side and the stroke to it crosses the whole area. The character-pen
// width dx * t_lin * dy / 614400 keeps within 16 bits for every width up to 200 only while
// dx * dy stays below 32768 * 3072.
constexpr int32_t kMaxZoomedWidth =
    int32_t((int64_t{32768} * 32000 - 1) / (32000 + kGlyphReachRight));  // 32413
constexpr int32_t kMaxZoomedHeight =
    int32_t((int64_t{32768} * 24000 - 1) / (24000 + kGlyphReachDown));  // 31422
constexpr int64_t kMaxZoomedPixels = int64_t{32768} * 3072 - 1;

extern int16_t zoom_step;       // 0: the normal view; each step makes the area 5/4 as large
extern int32_t view_x, view_y;  // the client area's top-left in the zoomed area's pixels

void reset_zoom();  // the normal view

// A side of the normal picture area after `step` zoom steps: 5/4 of it per step, truncated.
int32_t zoomed_side(int32_t side, int16_t step);
// The most steps an area of the normal size `width` x `height` takes within the limits.
int16_t zoom_steps_allowed(int32_t width, int32_t height);
// Where the view may be on one axis: the zoomed side `side` against the client's `client`
// pixels. A side wider than the client keeps the view within it; a narrower one is centred.
int32_t view_within(int32_t view, int32_t side, int32_t client);

// The zoomed picture area for the paint: the normal area (its size in *width, *height) made
// larger by zoom_step, fewer steps if the client area shrank below what they allow; the view
// is kept within it.
void zoomed_area(int32_t* width, int32_t* height);
// Zoom to `step` (0 the normal view) keeping the picture point under the client point
// (px, py) where it is. Returns 1 when the view changed.
int zoom_to(int16_t step, int px, int py);
// Moves the view by (ddx, ddy) pixels of the zoomed area. Returns 1 when it moved.
int pan_view(int32_t ddx, int32_t ddy);

// The window procedure's keys and mouse for the zoom; 1 when the message was theirs.
int zoom_key(HWND hwnd, WPARAM vk);
int zoom_wheel(HWND hwnd, WPARAM wParam, LPARAM lParam);
int zoom_mouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
