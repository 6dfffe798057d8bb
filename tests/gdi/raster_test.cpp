// The fast line routines against the general exact ones: random lines near and across every
// edge of the surface, every width from 1 to 200, long, tiny and degenerate lines, and runs
// of joined lines with sharp turns (whose joints are painted once), each painted both ways
// over the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace {

using gdi::raster::Pixels;

struct Surfaces {
  int w, h;
  std::vector<uint8_t> fast, general;
  Surfaces(int w_, int h_) : w(w_), h(h_), fast(size_t(w_) * size_t(h_) * 3), general(fast) {}
  Pixels fast_view() { return {fast.data(), w, h}; }
  Pixels general_view() { return {general.data(), w, h}; }
  // The first pixel where the two differ, as text; empty when they agree.
  std::string first_difference() const {
    for (size_t i = 0; i < fast.size(); ++i)
      if (fast[i] != general[i]) {
        const size_t px = i / 3;
        return "(" + std::to_string(px % size_t(w)) + "," + std::to_string(px / size_t(w)) + ")";
      }
    return "";
  }
};

std::string describe(int x0, int y0, int x1, int y1, int width) {
  return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
         std::to_string(y1) + ") width " + std::to_string(width);
}

// A coordinate near one of the edges of a surface of this size (or anywhere on it, or far
// out), as the cases below pick them.
int coordinate(std::mt19937& rng, int size) {
  switch (rng() % 6) {
    case 0: return int(rng() % 9) - 4;                               // near the low edge
    case 1: return size + int(rng() % 9) - 5;                        // near the high edge
    case 2: return int(rng() % uint32_t(size));                      // on the surface
    case 3: return int(rng() % uint32_t(3 * size)) - size;           // around it
    case 4: return int(rng() % 600) - 300 + (rng() % 2 ? 0 : size);  // a width away
    default: return int(rng() % 65536) - 32768;                      // the whole 16-bit range
  }
}

int random_width(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return int(rng() % 3);         // 0, 1, 2
    case 1: return 2 + int(rng() % 15);    // small wide pens
    default: return 1 + int(rng() % 200);  // any width 1..200
  }
}

TEST(FastLines, PaintExactlyAsTheGeneralRoutines) {
  std::mt19937 rng(20261223);
  const std::pair<int, int> sizes[] = {{37, 23}, {64, 48}, {161, 97}, {8, 300}, {1, 1}};
  for (auto [w, h] : sizes) {
    Surfaces s(w, h);
    for (int i = 0; i < 6000; ++i) {
      int x0 = coordinate(rng, w), y0 = coordinate(rng, h);
      int x1, y1;
      switch (rng() % 4) {
        case 0:  // short, maybe degenerate
          x1 = x0 + int(rng() % 9) - 4;
          y1 = y0 + int(rng() % 9) - 4;
          break;
        case 1:  // axis-parallel or diagonal
          x1 = x0 + (rng() % 3 == 0 ? 0 : int(rng() % 200) - 100);
          y1 = rng() % 2 ? y0 : y0 + (x1 - x0) * (rng() % 2 ? 1 : -1);
          break;
        default: x1 = coordinate(rng, w); y1 = coordinate(rng, h);
      }
      const int width = random_width(rng);
      const COLORREF colour = RGB(rng() % 256, rng() % 256, rng() % 256);
      gdi::raster::paint_line(s.fast_view(), x0, y0, x1, y1, width, colour);
      gdi::raster::paint_line_general(s.general_view(), x0, y0, x1, y1, width, colour);
      ASSERT_EQ(s.first_difference(), "")
          << w << "x" << h << " line " << i << " " << describe(x0, y0, x1, y1, width);
    }
  }
}

TEST(FastLines, EveryWidthFrom1To200) {
  std::mt19937 rng(7);
  Surfaces s(300, 220);
  for (int width = 1; width <= 200; ++width)
    for (int i = 0; i < 40; ++i) {
      const int x0 = int(rng() % 500) - 100, y0 = int(rng() % 420) - 100;
      const int x1 = x0 + int(rng() % 61) - 30, y1 = y0 + int(rng() % 61) - 30;
      const COLORREF colour = RGB(width, i, rng() % 256);
      gdi::raster::paint_line(s.fast_view(), x0, y0, x1, y1, width, colour);
      gdi::raster::paint_line_general(s.general_view(), x0, y0, x1, y1, width, colour);
      ASSERT_EQ(s.first_difference(), "") << describe(x0, y0, x1, y1, width);
    }
}

// Runs of segments: short and long steps, turns back on themselves, zero-length steps, and
// walks off the surface and back; each line after the first starts where the last ended.
std::vector<std::pair<int, int>> random_run(std::mt19937& rng, int w, int h) {
  std::vector<std::pair<int, int>> run{{coordinate(rng, w), coordinate(rng, h)}};
  const int n = 2 + int(rng() % 12);
  for (int i = 0; i < n; ++i) {
    auto [x, y] = run.back();
    switch (rng() % 5) {
      case 0: run.push_back({x + int(rng() % 7) - 3, y + int(rng() % 7) - 3}); break;
      case 1: run.push_back(run.size() > 1 ? run[run.size() - 2] : run.back()); break;  // back
      case 2: run.push_back({x, y}); break;
      default: run.push_back({coordinate(rng, w), coordinate(rng, h)});
    }
  }
  return run;
}

TEST(FastLines, RunsPaintEachJointOnceAndExactly) {
  std::mt19937 rng(1920);
  Surfaces s(120, 90);
  for (int r = 0; r < 3000; ++r) {
    const auto run = random_run(rng, s.w, s.h);
    const int width = random_width(rng);
    const COLORREF colour = RGB(rng() % 256, rng() % 256, r % 256);
    bool painted = false;
    for (size_t i = 1; i < run.size(); ++i) {
      const auto [x0, y0] = run[i - 1];
      const auto [x1, y1] = run[i];
      painted = gdi::raster::paint_run_line(s.fast_view(), x0, y0, x1, y1, width, colour, painted);
      gdi::raster::paint_line_general(s.general_view(), x0, y0, x1, y1, width, colour);
      ASSERT_EQ(s.first_difference(), "")
          << "run " << r << " line " << i << " " << describe(x0, y0, x1, y1, width);
    }
  }
}

// The framebuffer keeps a run's joint only while nothing else is drawn and the pen stays:
// the same calls on a framebuffer whose every line is cut off from the one before (by a
// rectangle fill of no area) paint the same pixels.
TEST(FastLines, FramebufferJointsSurviveOnlyWhatKeepsThem) {
  std::mt19937 rng(1080);
  gdi::Framebuffer joined(97, 71), apart(97, 71);
  const COLORREF inks[] = {RGB(250, 0, 0), RGB(0, 250, 0)};
  int x = 40, y = 30;
  for (int i = 0; i < 20000; ++i) {
    switch (rng() % 12) {
      case 0: {
        const int px = int(rng() % 97), py = int(rng() % 71);
        joined.set_pixel(px, py, RGB(1, 2, 3));
        apart.set_pixel(px, py, RGB(1, 2, 3));
        break;
      }
      case 1: {
        const int l = int(rng() % 97), t = int(rng() % 71);
        const gdi::Pen pen{PS_SOLID, int(rng() % 4), inks[rng() % 2]};
        const gdi::Brush brush{RGB(9, 9, 9)};
        joined.rectangle(l, t, l + 6, t + 5, pen, brush);
        apart.rectangle(l, t, l + 6, t + 5, pen, brush);
        break;
      }
      default: {
        const int nx = rng() % 4 == 0 ? x : coordinate(rng, 97);
        const int ny = rng() % 4 == 0 ? y : coordinate(rng, 71);
        const gdi::Pen pen{PS_SOLID, rng() % 8 == 0 ? int(rng() % 40) : 9, inks[rng() % 7 == 0]};
        joined.line_to(x, y, nx, ny, pen);
        apart.fill_rect(0, 0, 0, 0, 0);
        apart.line_to(x, y, nx, ny, pen);
        x = nx;
        y = ny;
      }
    }
    const auto a = joined.pixels(), b = apart.pixels();
    ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "step " << i;
  }
}

// The framebuffer paints one-pixel lines of up to 16 pixels each way from a table of their
// steps made for its row length: every such line, from starts at the corners, edges and
// middle of surfaces of several widths, against the general routine.
TEST(FastLines, FramebufferShortLinesPaintAsTheGeneralRoutines) {
  const std::pair<int, int> sizes[] = {{35, 35}, {36, 40}, {640, 37}, {1, 40}, {3, 35}};
  for (auto [w, h] : sizes) {
    gdi::Framebuffer fb(w, h);
    Surfaces s(w, h);
    int n = 0;
    for (int x0 : {0, w / 2, w - 1})
      for (int y0 : {0, h / 2, h - 1})
        for (int dy = -17; dy <= 17; ++dy)
          for (int dx = -17; dx <= 17; ++dx) {
            const int x1 = x0 + dx, y1 = y0 + dy;
            if (x1 < 0 || x1 >= w || y1 < 0 || y1 >= h) continue;
            ++n;
            const COLORREF colour = RGB(n % 251, n % 241, 7);
            fb.line_to(x0, y0, x1, y1, gdi::Pen{PS_SOLID, n % 2, colour});
            gdi::raster::paint_line_general(s.general_view(), x0, y0, x1, y1, 1, colour);
            const auto got = fb.pixels();
            ASSERT_TRUE(std::equal(got.begin(), got.end(), s.general.begin(), s.general.end()))
                << w << "x" << h << " " << describe(x0, y0, x1, y1, n % 2);
          }
  }
}

}  // namespace
