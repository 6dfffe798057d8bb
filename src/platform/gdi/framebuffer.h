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

  // The one-pixel lines that reach at most kShortReach pixels each way, by their extent
  // (dx, dy): where each step goes for this row stride, and which steps are diagonal (a bit
  // a pixel, then an end bit). Most lines of a picture are such short ones.
  static constexpr int kShortReach = 16;
  struct ShortLine {
    uint32_t minor_steps;
    int32_t straight, diagonal;  // byte offsets
  };
  static size_t short_line_index(int dx, int dy) {
    return size_t(dy + kShortReach) * (2 * kShortReach + 1) + size_t(dx + kShortReach);
  }
  std::vector<ShortLine> short_lines_;  // empty for rows too long for 32-bit offsets
  // The nearest of them, at most kNearReach pixels each way, paint kNearReach pixels
  // whatever their length: the byte offset of each pixel from the start, the last one
  // repeated to fill the row, so that painting one takes a fixed run of stores and no branch
  // on its length (which follows no pattern a branch predictor could learn).
  static constexpr int kNearReach = 8;
  struct alignas(32) NearLine {
    int32_t offsets[kNearReach];
  };
  static size_t near_line_index(int dx, int dy) {
    return size_t(dy + kNearReach) * (2 * kNearReach + 1) + size_t(dx + kNearReach);
  }
  std::vector<NearLine> near_lines_;  // empty when short_lines_ is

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
