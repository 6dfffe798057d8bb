// A paint's deadline: the drawing calls handed on until it passes, dropped after it.
#include "offscreen/deadline.h"

#include <utility>

namespace offscreen {
namespace {

// The clock is read once every so many calls, which keeps it out of the cost of short lines.
constexpr unsigned kCallsPerLook = 256;

}  // namespace

DeadlineDevice::DeadlineDevice(std::vector<gdi::Device*> targets, int ms)
    : targets_(std::move(targets)),
      end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}

bool DeadlineDevice::live() {
  if (expired_) return false;
  if (++calls_ % kCallsPerLook == 0 && std::chrono::steady_clock::now() >= end_) expired_ = true;
  return !expired_;
}

void DeadlineDevice::select_pen(const gdi::Pen& pen) {
  if (live())
    for (gdi::Device* d : targets_) d->select_pen(pen);
}
void DeadlineDevice::select_brush(const gdi::Brush& brush) {
  if (live())
    for (gdi::Device* d : targets_) d->select_brush(brush);
}
void DeadlineDevice::rectangle(int left, int top, int right, int bottom, const gdi::Pen& pen,
                               const gdi::Brush& brush) {
  if (live())
    for (gdi::Device* d : targets_) d->rectangle(left, top, right, bottom, pen, brush);
}
void DeadlineDevice::move_to(int x, int y) {
  if (live())
    for (gdi::Device* d : targets_) d->move_to(x, y);
}
void DeadlineDevice::line_to(int x0, int y0, int x1, int y1, const gdi::Pen& pen) {
  if (live())
    for (gdi::Device* d : targets_) d->line_to(x0, y0, x1, y1, pen);
}
void DeadlineDevice::set_pixel(int x, int y, COLORREF colour) {
  if (live())
    for (gdi::Device* d : targets_) d->set_pixel(x, y, colour);
}

}  // namespace offscreen
