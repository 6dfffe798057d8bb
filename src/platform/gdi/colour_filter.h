// A drawing device that stands between a device context and another device and changes one
// colour on the way: every pen, brush and pixel of that colour is given in another colour,
// or (for vector drawings, which have no transparent pixels) left out altogether.
#pragma once
#include "platform/gdi/device.h"

namespace gdi {

class ColourFilter final : public Device {
 public:
  // `from` becomes `to`.
  ColourFilter(Device& inner, COLORREF from, COLORREF to);
  // What is drawn in `from` is left out: lines and pixels of it, rectangles whose outline
  // and inside are both of it. A rectangle with only one of them in `from` keeps the other
  // (its outline alone is drawn as its four sides; its inside alone as a rectangle).
  static ColourFilter leaving_out(Device& inner, COLORREF from);

  void select_pen(const Pen& pen) override;
  void select_brush(const Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

 private:
  ColourFilter(Device& inner, COLORREF from, COLORREF to, bool leave_out);
  COLORREF map(COLORREF c) const { return c == from_ ? to_ : c; }
  Device& inner_;
  COLORREF from_, to_;
  bool leave_out_;
};

}  // namespace gdi
