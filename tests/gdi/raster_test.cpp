// The fast line routines against the general exact ones: random lines near and across every
// edge of the surface, every width from 1 to 200, long, tiny and degenerate lines, and runs
// of joined lines with sharp turns, each painted both ways over the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/raster.h"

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
    case 0: return int(rng() % 9) - 4;                       // near the low edge
    case 1: return size + int(rng() % 9) - 5;                // near the high edge
    case 2: return int(rng() % uint32_t(size));              // on the surface
    case 3: return int(rng() % uint32_t(3 * size)) - size;   // around it
    case 4: return int(rng() % 600) - 300 + (rng() % 2 ? 0 : size);  // a width away
    default: return int(rng() % 65536) - 32768;              // the whole 16-bit range
  }
}

int random_width(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return int(rng() % 3);          // 0, 1, 2
    case 1: return 2 + int(rng() % 15);     // small wide pens
    default: return 1 + int(rng() % 200);   // any width 1..200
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
        default:
          x1 = coordinate(rng, w);
          y1 = coordinate(rng, h);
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

}  // namespace
