// The zoom: steps of 5/4, the view into the zoomed picture area, and the keys, the wheel and
// the dragging that change them.
#include "shell/zoom.h"

#include "platform/user/user.h"
#include "render/drawlines.h"
#include "shell/radez.h"

int16_t zoom_step = 0;
int32_t view_x = 0, view_y = 0;

namespace {

int           dragging = 0;            // the left button went down on a zoomed picture
int           drag_x = 0, drag_y = 0;  // where it was when the view was last moved
constexpr int kPanFraction = 8;        // an arrow key moves the view by this part of the client

void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, 1); }

// The normal picture area of the client area now.
void normal_area(int32_t* w, int32_t* h, int16_t* left, int16_t* top) {
  fit_picture_area(w, h, left, top);
}

}  // namespace

void reset_zoom() {
  zoom_step = 0;
  view_x = 0;
  view_y = 0;
  dragging = 0;
}

int32_t zoomed_side(int32_t side, int16_t step) {
  for (int16_t i = 0; i < step; ++i) side = side * 5 / 4;
  return side;
}

int16_t zoom_steps_allowed(int32_t width, int32_t height) {
  int16_t step = 0;
  if (width <= 0 || height <= 0) return 0;
  for (;;) {
    int32_t w = zoomed_side(width, low16(step + 1));
    int32_t h = zoomed_side(height, low16(step + 1));
    if (w > kMaxZoomedWidth || h > kMaxZoomedHeight || int64_t{w} * h > kMaxZoomedPixels) break;
    step = low16(step + 1);
  }
  return step;
}

int32_t view_within(int32_t view, int32_t side, int32_t client) {
  if (side <= client) return -((client - side) / 2);
  if (view < 0) return 0;
  if (view > side - client) return side - client;
  return view;
}

void zoomed_area(int32_t* width, int32_t* height) {
  int16_t allowed = zoom_steps_allowed(*width, *height);
  if (zoom_step > allowed) zoom_step = allowed;
  *width = zoomed_side(*width, zoom_step);
  *height = zoomed_side(*height, zoom_step);
  view_x = view_within(view_x, *width, cxClient);
  view_y = view_within(view_y, *height, cyClient);
}

int zoom_to(int16_t step, int px, int py) {
  int32_t w, h;
  int16_t left, top;
  normal_area(&w, &h, &left, &top);
  int16_t allowed = zoom_steps_allowed(w, h);
  if (step < 0) step = 0;
  if (step > allowed) step = allowed;
  if (step == zoom_step) return 0;

  // The view of the normal area is its corner's place in the client area.
  int32_t old_w = zoomed_side(w, zoom_step), old_h = zoomed_side(h, zoom_step);
  int32_t old_x = zoom_step > 0 ? view_x : -int32_t(left);
  int32_t old_y = zoom_step > 0 ? view_y : -int32_t(top);
  int32_t new_w = zoomed_side(w, step), new_h = zoomed_side(h, step);
  // The area's pixel under (px, py) before, and where it lands after.
  int64_t ax = int64_t(old_x) + px, ay = int64_t(old_y) + py;
  zoom_step = step;
  if (step == 0) {
    view_x = 0;
    view_y = 0;
    return 1;
  }
  view_x = view_within(int32_t(ax * new_w / old_w - px), new_w, cxClient);
  view_y = view_within(int32_t(ay * new_h / old_h - py), new_h, cyClient);
  return 1;
}

int pan_view(int32_t ddx, int32_t ddy) {
  if (zoom_step == 0) return 0;
  int32_t w, h;
  int16_t left, top;
  normal_area(&w, &h, &left, &top);
  w = zoomed_side(w, zoom_step);
  h = zoomed_side(h, zoom_step);
  int32_t nx = view_within(view_x + ddx, w, cxClient);
  int32_t ny = view_within(view_y + ddy, h, cyClient);
  if (nx == view_x && ny == view_y) return 0;
  view_x = nx;
  view_y = ny;
  return 1;
}

int zoom_key(HWND hwnd, WPARAM vk) {
  const int ctrl = GetKeyState(VK_CONTROL) < 0;
  int       changed;
  if (ctrl && (vk == VK_OEM_PLUS || vk == VK_ADD)) {
    changed = zoom_to(low16(zoom_step + 1), cxClient / 2, cyClient / 2);
  } else if (ctrl && (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)) {
    changed = zoom_to(low16(zoom_step - 1), cxClient / 2, cyClient / 2);
  } else if (ctrl && (vk == '0' || vk == VK_NUMPAD0)) {
    changed = zoom_to(0, 0, 0);
  } else if (!ctrl && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)) {
    int32_t sx = cxClient / kPanFraction > 0 ? cxClient / kPanFraction : 1;
    int32_t sy = cyClient / kPanFraction > 0 ? cyClient / kPanFraction : 1;
    changed = pan_view(vk == VK_LEFT    ? -sx
                       : vk == VK_RIGHT ? sx
                                        : 0,
                       vk == VK_UP     ? -sy
                       : vk == VK_DOWN ? sy
                                       : 0);
  } else {
    return 0;
  }
  if (changed) repaint(hwnd);
  return 1;
}

int zoom_wheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (GetKeyState(VK_CONTROL) >= 0) return 0;
  int delta = low16(wParam);
  // A notch a step; a finer wheel's turn counts as one at least.
  int steps = delta / WHEEL_DELTA;
  if (steps == 0) steps = delta > 0 ? 1 : -1;
  if (zoom_to(low16(zoom_step + steps), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) repaint(hwnd);
  return 1;
}

int zoom_mouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (msg) {
    case WM_LBUTTONDOWN:
      dragging = zoom_step > 0;
      drag_x = x;
      drag_y = y;
      return 1;
    case WM_MOUSEMOVE:
      if (!dragging || !(wParam & MK_LBUTTON)) {
        dragging = 0;
        return 1;
      }
      // The picture follows the pointer.
      if (pan_view(drag_x - x, drag_y - y)) repaint(hwnd);
      drag_x = x;
      drag_y = y;
      return 1;
    case WM_LBUTTONUP: dragging = 0; return 1;
    default: return 0;
  }
}
