// The colour filter: a device that hands every call on with one colour changed or left out.
#include "platform/gdi/colour_filter.h"

#include <algorithm>

namespace gdi {

ColourFilter::ColourFilter(Device& inner, COLORREF from, COLORREF to, bool leave_out)
    : inner_(inner), from_(from), to_(to), leave_out_(leave_out) {}

ColourFilter::ColourFilter(Device& inner, COLORREF from, COLORREF to)
    : ColourFilter(inner, from, to, false) {}

ColourFilter ColourFilter::leaving_out(Device& inner, COLORREF from) {
  return ColourFilter(inner, from, from, true);
}

void ColourFilter::select_pen(const Pen& pen) {
  Pen p = pen;
  p.colour = map(p.colour);
  inner_.select_pen(p);
}

void ColourFilter::select_brush(const Brush& brush) {
  inner_.select_brush(Brush{map(brush.colour)});
}

void ColourFilter::rectangle(int left, int top, int right, int bottom, const Pen& pen,
                             const Brush& brush) {
  if (!leave_out_) {
    Pen p = pen;
    p.colour = map(p.colour);
    inner_.rectangle(left, top, right, bottom, p, Brush{map(brush.colour)});
    return;
  }
  const bool outline = pen.colour != from_, inside = brush.colour != from_;
  if (outline && inside) {
    inner_.rectangle(left, top, right, bottom, pen, brush);
    return;
  }
  if (!outline && !inside) return;
  const int l = std::min(left, right), r = std::max(left, right);
  const int t = std::min(top, bottom), b = std::max(top, bottom);
  const int k = std::max(pen.width, 1);
  if (inside) {
    // The inside alone: the rectangle within the outline, in the brush's colour throughout.
    if (r - l > 2 * k && b - t > 2 * k) {
      const Pen fill{pen.style, 1, brush.colour};
      inner_.rectangle(l + k, t + k, r - k, b - k, fill, brush);
    }
    return;
  }
  // The outline alone: its four sides as filled bands.
  const Brush band{pen.colour};
  const Pen edge{pen.style, 1, pen.colour};
  const int kx = std::min(k, r - l), ky = std::min(k, b - t);
  inner_.rectangle(l, t, r, t + ky, edge, band);
  inner_.rectangle(l, b - ky, r, b, edge, band);
  inner_.rectangle(l, t + ky, l + kx, b - ky, edge, band);
  inner_.rectangle(r - kx, t + ky, r, b - ky, edge, band);
}

void ColourFilter::move_to(int x, int y) { inner_.move_to(x, y); }

void ColourFilter::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (leave_out_) {
    if (pen.colour == from_) {
      // The next line of the run must not join this one: the move ends the run.
      inner_.move_to(x1, y1);
      return;
    }
    inner_.line_to(x0, y0, x1, y1, pen);
    return;
  }
  Pen p = pen;
  p.colour = map(p.colour);
  inner_.line_to(x0, y0, x1, y1, p);
}

void ColourFilter::set_pixel(int x, int y, COLORREF colour) {
  if (leave_out_ && colour == from_) return;
  inner_.set_pixel(x, y, map(colour));
}

}  // namespace gdi
