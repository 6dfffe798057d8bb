// The RGB framebuffer device: a client area's pixels, and the line painting it does on a
// bare block of pixels.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/device.h"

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
  [[gnu::noinline]] void line_to_any(int x0, int y0, int x1, int y1, const Pen& pen);

  // The one-pixel lines that reach at most kShortReach pixels each way (most lines of a
  // picture) are painted from tables built for this row stride, by their extent (dx, dy):
  // the byte offset of each of the line's pixels from its start, the last one repeated to
  // fill the row. A line then takes a fixed run of stores, with no branch on its length or
  // on its steps, neither of which follows a pattern a branch predictor could learn. Lines
  // within kNearReach each way, the most common, have a table with a shorter run.
  static constexpr int kNearReach = 8;
  static constexpr int kShortReach = 16;
  template <int Reach>
  struct alignas(4 * Reach) Steps {
    int32_t offsets[Reach];
  };
  template <int Reach>
  static size_t steps_index(int dx, int dy) {
    return size_t(dy + Reach) * (2 * Reach + 1) + size_t(dx + Reach);
  }
  template <int Reach>
  void build_steps(std::vector<Steps<Reach>>& table) const;
  // Both empty for rows too long for 32-bit offsets.
  std::vector<Steps<kNearReach>> near_lines_;
  std::vector<Steps<kShortReach>> short_lines_;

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

// Line painting on a bare block of RGB pixels (3 bytes a pixel, red first, rows top to
// bottom), as the framebuffer uses it. paint_line takes the fast routines where a line
// allows them and the general exact ones otherwise; paint_line_general always takes the
// general ones. Both paint exactly the same pixels, and tests check that they do.
namespace raster {

struct Pixels {
  uint8_t* p;
  int64_t w, h;
};

// A line from (x0, y0) to (x1, y1); widths 0 and 1 are one pixel wide and leave out the end.
void paint_line(const Pixels& s, int x0, int y0, int x1, int y1, int width, COLORREF colour);
// A line of a run. start_painted: the line's start disc is on the surface already in its
// colour (the line before ended there with the same pen, and nothing was drawn since), so a
// wide line need not paint it again. Gives whether this line's end disc is now painted whole,
// for the next line to rely on.
bool paint_run_line(const Pixels& s, int x0, int y0, int x1, int y1, int width, COLORREF colour,
                    bool start_painted);
void paint_line_general(const Pixels& s, int x0, int y0, int x1, int y1, int width,
                        COLORREF colour);

}  // namespace raster

}  // namespace gdi
