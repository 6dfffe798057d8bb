// The tracing device: the drawing calls a device gets, as text.
#pragma once
#include <string>

#include "platform/gdi/device.h"

namespace gdi {

// Prints one call per line, in call order:
//   R l t r b     Rectangle        P w rrggbb   a pen is selected (w as given to CreatePen)
//   B rrggbb      a brush is selected           M x y   MoveTo     L x y   LineTo
//   S x y rrggbb  SetPixel
class TraceDevice final : public Device {
 public:
  void select_pen(const Pen& pen) override;
  void select_brush(const Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace gdi
