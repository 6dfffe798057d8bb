// The RGB framebuffer device: a client area's pixels.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/device.h"

namespace gdi {

// An RGB framebuffer, 3 bytes a pixel, red first, rows top to bottom. Drawing is clipped.
class Framebuffer final : public Device {
 public:
  Framebuffer(int width, int height, COLORREF fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const uint8_t> pixels() const { return pixels_; }
  COLORREF pixel(int x, int y) const;  // 0 outside
  void fill(COLORREF colour);
  void fill_rect(int left, int top, int right, int bottom, COLORREF colour);

  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int, int) override {}
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  // Where the last wide line ended, and with what pen, while its end disc is painted whole
  // and nothing has been drawn since: the next line of the run need not paint that disc.
  struct Joint {
    bool live = false;
    int x = 0, y = 0, width = 0;
    COLORREF colour = 0;
  } joint_;
};

}  // namespace gdi
