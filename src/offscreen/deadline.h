// A paint's deadline: a device that hands each drawing call on to its devices until the
// deadline passes and drops them after it, so that what is left of a long paint costs only
// the command walk. The image makers for other programs paint through it.
#pragma once
#include <chrono>
#include <vector>

#include "platform/gdi/device.h"

namespace offscreen {

class DeadlineDevice final : public gdi::Device {
 public:
  DeadlineDevice(std::vector<gdi::Device*> targets, int ms);
  bool expired() const { return expired_; }

  void select_pen(const gdi::Pen& pen) override;
  void select_brush(const gdi::Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom, const gdi::Pen& pen,
                 const gdi::Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const gdi::Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

 private:
  bool live();
  std::vector<gdi::Device*> targets_;
  std::chrono::steady_clock::time_point end_;
  unsigned calls_ = 0;
  bool expired_ = false;
};

}  // namespace offscreen
