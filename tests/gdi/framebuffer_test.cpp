// The framebuffer: one-pixel lines without their end point, wide round-ended lines, clipping
// of far-out coordinates, and rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace {

using gdi::Framebuffer;
using gdi::Pen;
using Pixels = std::set<std::pair<int, int>>;

constexpr COLORREF kInk = RGB(10, 200, 30);
constexpr COLORREF kOther = RGB(250, 5, 90);
constexpr COLORREF kPaper = RGB(1, 2, 3);

Pixels painted(const Framebuffer& fb, COLORREF colour = kInk) {
  Pixels p;
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x)
      if (fb.pixel(x, y) == colour) p.insert({x, y});
  return p;
}

std::string show(const std::pair<int, int>& p) {
  return "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
}

// Where a pixel set and the expected one differ, as text; empty when they agree.
std::string difference(const Pixels& got, const Pixels& want) {
  std::string out;
  int shown = 0;
  for (const auto& p : want)
    if (!got.count(p) && shown++ < 8) out += " missing " + show(p);
  for (const auto& p : got)
    if (!want.count(p) && shown++ < 8) out += " extra " + show(p);
  return out;
}

// The one-pixel line as its definition reads: step i of max(|dx|, |dy|) steps along the major
// axis lands on the nearest pixel of the ideal line, halves going away from the start; the
// last step (the end point) is left out. Nothing is clipped; only pixels inside w × h are kept.
Pixels reference_thin(long x0, long y0, long x1, long y1, int w, int h) {
  Pixels p;
  const long dx = x1 - x0, dy = y1 - y0;
  const long n = std::max(std::labs(dx), std::labs(dy));
  for (long i = 0; i < n; ++i) {
    long x, y;
    if (std::labs(dx) >= std::labs(dy)) {
      x = x0 + (dx < 0 ? -i : i);
      const double t = double(i) * double(std::labs(dy)) / double(std::labs(dx));
      const long off = long(std::floor(t + 0.5));
      y = y0 + (dy < 0 ? -off : off);
    } else {
      y = y0 + (dy < 0 ? -i : i);
      const double t = double(i) * double(std::labs(dx)) / double(std::labs(dy));
      const long off = long(std::floor(t + 0.5));
      x = x0 + (dx < 0 ? -off : off);
    }
    if (x >= 0 && y >= 0 && x < w && y < h) p.insert({int(x), int(y)});
  }
  return p;
}

Pixels draw(int w, int h, int x0, int y0, int x1, int y1, int width) {
  Framebuffer fb(w, h, kPaper);
  fb.line_to(x0, y0, x1, y1, Pen{PS_SOLID, width, kInk});
  return painted(fb);
}

struct Line {
  const char* what;
  int x0, y0, x1, y1;
};

// Every octant, the axes, the diagonals, shallow and steep slopes, and length zero.
const Line kDirections[] = {
    {"right", 10, 20, 30, 20},
    {"left", 30, 20, 10, 20},
    {"down", 15, 5, 15, 40},
    {"up", 15, 40, 15, 5},
    {"diagonal down-right", 5, 5, 25, 25},
    {"diagonal up-left", 25, 25, 5, 5},
    {"diagonal down-left", 30, 2, 10, 22},
    {"diagonal up-right", 10, 22, 30, 2},
    {"shallow ENE", 3, 30, 40, 21},
    {"shallow WSW", 40, 21, 3, 30},
    {"shallow ESE", 3, 21, 40, 30},
    {"shallow WNW", 40, 30, 3, 21},
    {"steep NNE", 20, 45, 27, 3},
    {"steep SSW", 27, 3, 20, 45},
    {"steep SSE", 20, 3, 27, 45},
    {"steep NNW", 27, 45, 20, 3},
    {"slope one half", 0, 0, 10, 5},
    {"one step", 7, 7, 8, 7},
    {"one diagonal step", 7, 7, 8, 8},
    {"zero length", 12, 12, 12, 12},
};

TEST(ThinLine, LeavesOutItsEndPointInEveryDirection) {
  for (int width : {0, 1}) {
    for (const Line& l : kDirections) {
      SCOPED_TRACE(std::string(l.what) + " width " + std::to_string(width));
      const Pixels got = draw(48, 48, l.x0, l.y0, l.x1, l.y1, width);
      const int steps = std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0));
      EXPECT_EQ(got.size(), size_t(steps));
      EXPECT_EQ(got.count({l.x1, l.y1}), 0u) << "end point painted";
      if (steps > 0) {
        EXPECT_EQ(got.count({l.x0, l.y0}), 1u) << "start point not painted";
      }
      EXPECT_EQ(difference(got, reference_thin(l.x0, l.y0, l.x1, l.y1, 48, 48)), "");
    }
  }
}

// The line's pixels with its end point are the ones a line one step longer paints up to
// there: leaving out the end point takes away exactly that one pixel.
TEST(ThinLine, IsTheFullLineMinusTheEndPixel) {
  for (const Line& l : kDirections) {
    SCOPED_TRACE(l.what);
    Pixels got = draw(48, 48, l.x0, l.y0, l.x1, l.y1, 1);
    if (l.x0 == l.x1 && l.y0 == l.y1) continue;
    // The same line drawn at twice the length passes through (x1, y1) at its midpoint.
    const Pixels longer = draw(96, 96, l.x0, l.y0, 2 * l.x1 - l.x0, 2 * l.y1 - l.y0, 1);
    Pixels first_half;
    const int steps = std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0));
    for (const auto& p : longer) {
      const int along = std::max(std::abs(p.first - l.x0), std::abs(p.second - l.y0));
      if (along <= steps) first_half.insert(p);
    }
    got.insert({l.x1, l.y1});
    EXPECT_EQ(difference(got, first_half), "");
  }
}

// A polyline paints every joint once: each line starts on the previous one's end point, and
// no two lines share a pixel.
TEST(ThinLine, JoinedLinesPaintTheirJointsOnce) {
  const int pts[][2] = {{5, 5}, {30, 9}, {40, 40}, {8, 44}, {4, 20}, {4, 19}, {5, 17}};
  Framebuffer all(48, 48, kPaper);
  Pixels seen;
  for (size_t i = 0; i + 1 < std::size(pts); ++i) {
    const Pixels one = draw(48, 48, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 1);
    EXPECT_EQ(one.count({pts[i][0], pts[i][1]}), 1u) << "line " << i << " misses its start";
    for (const auto& p : one)
      EXPECT_EQ(seen.count(p), 0u) << "line " << i << " repaints " << show(p);
    seen.insert(one.begin(), one.end());
    all.line_to(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], Pen{PS_SOLID, 0, kInk});
  }
  EXPECT_EQ(painted(all), seen);
  EXPECT_EQ(all.pixel(5, 17), kPaper) << "the polyline's last end point is left out";
}

// Clipping keeps exactly the visible pixels of the unclipped line and costs nothing for
// coordinates far off the surface.
TEST(ThinLine, ClipsToExactlyTheVisiblePixels) {
  const Line lines[] = {
      {"partly left and above", -50, -20, 60, 70},
      {"partly right and below", 30, 20, 700, 900},
      {"crossing the surface", -100, 130, 240, -30},
      {"far corner to corner", -30000, -30000, 30000, 30000},
      {"whole 16-bit range across", -32768, 10, 32767, 50},
      {"whole 16-bit range down", 37, -32768, 61, 32767},
      {"shallow through the surface", -32768, -100, 32767, 200},
      {"far outside, never visible", -30000, -500, 30000, -400},
      {"ends exactly on the edge", 0, 0, 80, 60},
      {"starts just outside", 80, 30, 10, 30},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.what);
    EXPECT_EQ(difference(draw(80, 60, l.x0, l.y0, l.x1, l.y1, 1),
                         reference_thin(l.x0, l.y0, l.x1, l.y1, 80, 60)),
              "");
  }
}

TEST(ThinLine, ExtremeCoordinatesBreakNothing) {
  Framebuffer fb(64, 48, kPaper);
  const Pen pen{PS_SOLID, 1, kInk};
  fb.line_to(INT_MIN, INT_MIN, INT_MAX, INT_MAX, pen);
  fb.line_to(INT_MAX, INT_MIN, INT_MIN, INT_MAX, pen);
  fb.line_to(INT_MIN, 5, INT_MAX, 5, pen);
  fb.line_to(7, INT_MAX, 7, INT_MIN, pen);
  // The horizontal and vertical ones cross the whole surface.
  for (int x = 0; x < 64; ++x) EXPECT_EQ(fb.pixel(x, 5), kInk) << x;
  for (int y = 0; y < 48; ++y) EXPECT_EQ(fb.pixel(7, y), kInk) << y;
  Framebuffer empty(0, 0);
  empty.line_to(-5, -5, 5, 5, pen);
  empty.line_to(-5, -5, 5, 5, Pen{PS_SOLID, 9, kInk});
  EXPECT_EQ(empty.pixels().size(), 0u);
}

// ---- wide lines ------------------------------------------------------------------------------

__extension__ typedef __int128 i128;

// The capsule test, pixel by pixel: the centre of pixel (x, y) lies strictly within w/2 of
// the segment, taken through the end pixels' centres (odd w) or their top-left corners
// (even w). Worked in doubled coordinates, where that is all integer.
bool in_capsule(long x, long y, long x0, long y0, long x1, long y1, long w) {
  const long s = w % 2 == 0 ? 1 : 0;
  const i128 ax = 2 * x0 - s, ay = 2 * y0 - s, bx = 2 * x1 - s, by = 2 * y1 - s;
  const i128 px = 2 * x, py = 2 * y;
  const i128 dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const i128 t = (px - ax) * dx + (py - ay) * dy;
  i128 d2num, d2den = 1;
  if (l2 == 0 || t <= 0) {
    d2num = (px - ax) * (px - ax) + (py - ay) * (py - ay);
  } else if (t >= l2) {
    d2num = (px - bx) * (px - bx) + (py - by) * (py - by);
  } else {
    const i128 c = (px - ax) * dy - (py - ay) * dx;
    d2num = c * c;
    d2den = l2;
  }
  return d2num < i128(w) * w * d2den;
}

Pixels reference_wide(long x0, long y0, long x1, long y1, int width, int w, int h) {
  Pixels p;
  if (x0 == x1 && y0 == y1) return p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (in_capsule(x, y, x0, y0, x1, y1, width)) p.insert({x, y});
  return p;
}

struct WideCase {
  const char* what;
  int x0, y0, x1, y1, width;
};

TEST(WideLine, PaintsExactlyTheCapsule) {
  const WideCase cases[] = {
      {"horizontal, width 2", 10, 30, 50, 30, 2},
      {"horizontal, width 3", 10, 30, 50, 30, 3},
      {"vertical, width 16", 40, 5, 40, 70, 16},
      {"diagonal, width 7", 5, 5, 70, 70, 7},
      {"shallow, width 16", 3, 20, 76, 41, 16},
      {"steep backwards, width 9", 60, 75, 48, 2, 9},
      {"slope 3/4, width 10", 10, 10, 50, 40, 10},
      {"slope 4/3 backwards, width 10", 50, 70, 20, 30, 10},
      {"short, width 30", 40, 40, 43, 41, 30},
      {"one step, width 5", 40, 40, 41, 40, 5},
      {"partly outside, width 40", -30, 10, 50, 90, 40},
      {"wider than the surface, width 200", -20, 40, 100, 30, 200},
      {"far corner to corner, width 200", -30000, -30000, 30000, 30000, 200},
      {"16-bit range across, width 16", -32768, -3000, 32767, 3100, 16},
      {"beside the surface, reaching in by the radius", -50, -30, -50, 90, 110},
      {"far outside, never visible", -30000, -900, 30000, -700, 200},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(difference(draw(80, 80, c.x0, c.y0, c.x1, c.y1, c.width),
                         reference_wide(c.x0, c.y0, c.x1, c.y1, c.width, 80, 80)),
              "");
  }
}

// A horizontal or vertical line of width w covers exactly w rows or columns, and its round
// ends reach w/2 beyond its end points (for even w, one less on the far side of the corner).
TEST(WideLine, HasTheRightWidthAndRoundEnds) {
  for (int w : {2, 3, 7, 16, 41, 200}) {
    SCOPED_TRACE("width " + std::to_string(w));
    const int cx = 300, cy = 300, half = w / 2;
    Framebuffer fb(600, 600, kPaper);
    fb.line_to(cx - 50, cy, cx + 50, cy, Pen{PS_SOLID, w, kInk});
    int rows = 0;
    for (int y = 0; y < 600; ++y) rows += fb.pixel(cx, y) == kInk;
    EXPECT_EQ(rows, w);
    // Across the line: inside up to w/2 - 1 on both sides, nothing at w/2 + 1.
    EXPECT_EQ(fb.pixel(cx, cy - (half - 1)), kInk);
    EXPECT_EQ(fb.pixel(cx, cy + (half - 1)), kInk);
    EXPECT_EQ(fb.pixel(cx, cy - (half + 1)), kPaper);
    EXPECT_EQ(fb.pixel(cx, cy + (half + 1)), kPaper);
    // Beyond the ends, on the axis: painted to w/2 - 1, not at w/2 + 1.
    EXPECT_EQ(fb.pixel(cx + 50 + (half - 1), cy), kInk);
    EXPECT_EQ(fb.pixel(cx - 50 - (half - 1), cy), kInk);
    EXPECT_EQ(fb.pixel(cx + 50 + (half + 1), cy), kPaper);
    EXPECT_EQ(fb.pixel(cx - 50 - (half + 1), cy), kPaper);
    if (w >= 7) {
      // Round, not square: a pixel in the corner of the square end stays clear, one at 45
      // degrees and 0.6 of the radius from the end point is painted.
      const int corner = w % 2 == 0 ? half - 1 : half;
      EXPECT_EQ(fb.pixel(cx + 50 + corner, cy + corner), kPaper);
      EXPECT_EQ(fb.pixel(cx - 50 - corner, cy - corner), kPaper);
      const int d = int(std::lround(0.6 * (w / 2.0) / std::sqrt(2.0)));
      EXPECT_EQ(fb.pixel(cx + 50 + d, cy + d), kInk);
      EXPECT_EQ(fb.pixel(cx - 50 - d, cy - d), kInk);
    }
    Framebuffer v(600, 600, kPaper);
    v.line_to(cx, cy - 50, cx, cy + 50, Pen{PS_SOLID, w, kInk});
    int cols = 0;
    for (int x = 0; x < 600; ++x) cols += v.pixel(x, cy) == kInk;
    EXPECT_EQ(cols, w);
  }
}

// Across a diagonal line, measured along the perpendicular from its midpoint.
TEST(WideLine, DiagonalHasTheRightWidth) {
  for (int w : {9, 16, 101}) {
    SCOPED_TRACE("width " + std::to_string(w));
    Framebuffer fb(400, 400, kPaper);
    fb.line_to(100, 300, 300, 100, Pen{PS_SOLID, w, kInk});  // runs up-right through (200, 200)
    // Perpendicular steps of (1, 1) are sqrt 2 long; for even widths the line runs half a
    // pixel up and left, which is half a step's length away along that perpendicular.
    const double r = w / 2.0;
    const double shift = w % 2 == 0 ? 0.5 * std::sqrt(2.0) : 0;
    for (int k = -100; k < 100; ++k) {
      const double dist = std::abs(k * std::sqrt(2.0) + shift);
      if (dist < r - 1) {
        EXPECT_EQ(fb.pixel(200 + k, 200 + k), kInk) << k;
      } else if (dist > r + 1) {
        EXPECT_EQ(fb.pixel(200 + k, 200 + k), kPaper) << k;
      }
    }
  }
}

TEST(WideLine, OfLengthZeroPaintsNothing) {
  for (int w : {2, 7, 200}) EXPECT_TRUE(draw(64, 64, 30, 30, 30, 30, w).empty()) << w;
}

TEST(WideLine, ExtremeCoordinatesBreakNothing) {
  Framebuffer fb(64, 48, kPaper);
  const Pen pen{PS_SOLID, 200, kInk};
  fb.line_to(INT_MIN, INT_MIN, INT_MAX, INT_MAX, pen);
  fb.line_to(INT_MIN, 20, INT_MAX, 20, Pen{PS_SOLID, 4, kOther});
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(fb.pixel(x, 18), kOther) << x;
    EXPECT_EQ(fb.pixel(x, 21), kOther) << x;
    EXPECT_EQ(fb.pixel(x, 22), kInk) << x;
  }
  fb.line_to(INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX, Pen{PS_SOLID, 3, kOther});
  EXPECT_EQ(fb.pixel(0, 0), kInk);
}

// ---- rectangles, pixels --------------------------------------------------------------------

struct RectCase {
  const char* what;
  int l, t, r, b, pen_width;
};

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
  const RectCase cases[] = {
      {"inside", 5, 6, 20, 15, 1},
      {"width 0 pen", 5, 6, 20, 15, 0},
      {"one pixel", 9, 9, 10, 10, 1},
      {"two by two", 9, 9, 11, 11, 1},
      {"one column", 3, 2, 4, 12, 1},
      {"empty", 7, 7, 7, 12, 1},
      {"partly outside", -5, -4, 10, 8, 1},
      {"larger than the surface", -40, -40, 90, 90, 1},
      {"far outside", -30000, -30000, -20000, 30000, 1},
      {"reaching the far corner", 30, 20, 40, 30, 1},
      {"swapped corners", 20, 15, 5, 6, 1},
      {"thick pen", 4, 4, 30, 25, 3},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    Framebuffer fb(40, 30, kPaper);
    fb.rectangle(c.l, c.t, c.r, c.b, Pen{PS_SOLID, c.pen_width, kInk}, gdi::Brush{kOther});
    const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
    const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
    const int k = std::max(c.pen_width, 1);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF want = kPaper;
        if (x >= l && x < r && y >= t && y < b) {
          const bool frame = x < l + k || x >= r - k || y < t + k || y >= b - k;
          want = frame ? kInk : kOther;
        }
        ASSERT_EQ(fb.pixel(x, y), want) << "at (" << x << "," << y << ")";
      }
  }
}

TEST(Framebuffer, PixelsAreClippedAndStoredRedFirst) {
  Framebuffer fb(4, 3, kPaper);
  fb.set_pixel(1, 2, RGB(0x11, 0x22, 0x33));
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT_MIN, INT_MAX}})
    fb.set_pixel(x, y, kInk);
  EXPECT_EQ(fb.pixel(1, 2), RGB(0x11, 0x22, 0x33));
  const auto px = fb.pixels();
  ASSERT_EQ(px.size(), 4u * 3u * 3u);
  const size_t at = (2 * 4 + 1) * 3;
  EXPECT_EQ(px[at], 0x11);
  EXPECT_EQ(px[at + 1], 0x22);
  EXPECT_EQ(px[at + 2], 0x33);
  EXPECT_EQ(painted(fb, kInk).size(), 0u);
  EXPECT_EQ(fb.pixel(-1, 0), 0u);
  EXPECT_EQ(fb.pixel(4, 2), 0u);
  fb.fill_rect(-100, 1, 100, 2, kInk);
  EXPECT_EQ(painted(fb, kInk), (Pixels{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

}  // namespace
