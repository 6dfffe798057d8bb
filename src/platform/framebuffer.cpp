// The RGB framebuffer: clipped pixels, rectangles, one-pixel lines and wide round-ended lines.
//
// One-pixel lines (pen width 0 or 1). A line from A to B with |dx| >= |dy| paints, for
// i = 0 .. |dx| - 1, the pixel (A.x + sx·i, A.y + sy·round(i·|dy| / |dx|)), halves rounded
// away from A; steeper lines swap the roles of x and y. Step |dx| would be B itself, so the
// line leaves out its end point and a line of length zero paints nothing. Clipping picks the
// first and last visible step in exact 128-bit arithmetic, so a clipped line paints exactly
// the visible pixels of the unclipped one and costs nothing for the part outside.
//
// Wide lines (width w >= 2). The line is the set of pixels whose centres lie strictly closer
// than w/2 to the segment from A to B: a capsule with round ends. For odd w the segment runs
// through the centres of the end pixels; for even w through their top-left corners, so that a
// horizontal or vertical line covers exactly w rows or columns across. (So placed, no pixel
// centre ever lies exactly w/2 away, and "strictly" decides no pixel.) The capsule is filled
// row by row: each row's span is estimated in floating point and then settled pixel by pixel
// with the exact integer test, so the result is exact and a row costs a few tests plus its
// span. A wide line of length zero paints nothing either, like a one-pixel one.
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gdi {
namespace {

__extension__ typedef __int128 i128;

i128 floor_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

i128 ceil_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

struct Rgb {
  uint8_t r, g, b;
};

Rgb rgb_of(COLORREF c) {
  return {uint8_t(GetRValue(c)), uint8_t(GetGValue(c)), uint8_t(GetBValue(c))};
}

// A view of the framebuffer's pixels for the drawing routines below.
struct Surface {
  uint8_t* p;
  int64_t w, h;

  void put(int64_t x, int64_t y, Rgb c) const {
    uint8_t* q = p + (size_t(y) * size_t(w) + size_t(x)) * 3;
    q[0] = c.r;
    q[1] = c.g;
    q[2] = c.b;
  }
  // Columns x0..x1 of row y, already clipped. Long spans copy the pixels already written.
  void span(int64_t y, int64_t x0, int64_t x1, Rgb c) const {
    uint8_t* q = p + (size_t(y) * size_t(w) + size_t(x0)) * 3;
    const size_t bytes = size_t(x1 - x0 + 1) * 3;
    const size_t first = std::min<size_t>(bytes, 48);
    for (size_t i = 0; i < first; i += 3) {
      q[i] = c.r;
      q[i + 1] = c.g;
      q[i + 2] = c.b;
    }
    for (size_t done = first; done < bytes;) {
      const size_t n = std::min(done, bytes - done);
      std::memcpy(q + done, q, n);
      done += n;
    }
  }
  void fill(int64_t l, int64_t t, int64_t r, int64_t b, Rgb c) const {  // l..r-1 × t..b-1
    l = std::max<int64_t>(l, 0);
    t = std::max<int64_t>(t, 0);
    r = std::min<int64_t>(r, w);
    b = std::min<int64_t>(b, h);
    if (l >= r || t >= b) return;
    span(t, l, r - 1, c);
    const uint8_t* row = p + (size_t(t) * size_t(w) + size_t(l)) * 3;
    for (int64_t y = t + 1; y < b; ++y)
      std::memcpy(p + (size_t(y) * size_t(w) + size_t(l)) * 3, row, size_t(r - l) * 3);
  }
};

void thin_line(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  // a is the major axis, b the minor one.
  const int64_t a0 = x_major ? x0 : y0, b0 = x_major ? y0 : x0;
  const int64_t da = x_major ? dx : dy, db = x_major ? dy : dx;
  const int64_t na = std::llabs(da), nb = std::llabs(db);
  const int64_t sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
  const int64_t a_size = x_major ? s.w : s.h, b_size = x_major ? s.h : s.w;

  // Steps lo..hi are painted; step i is at a0 + sa·i, b0 + sb·off(i) with
  // off(i) = floor((2·i·nb + na) / (2·na)).
  i128 lo = 0, hi = na - 1;
  if (sa > 0) {
    lo = std::max<i128>(lo, -a0);
    hi = std::min<i128>(hi, a_size - 1 - a0);
  } else {
    lo = std::max<i128>(lo, a0 - (a_size - 1));
    hi = std::min<i128>(hi, a0);
  }
  // The offsets along b that stay on the surface.
  const i128 off_lo = sb > 0 ? -b0 : b0 - (b_size - 1);
  const i128 off_hi = sb > 0 ? b_size - 1 - b0 : b0;
  if (nb == 0) {
    if (off_lo > 0 || off_hi < 0) return;
  } else {
    // off(i) >= k  <=>  i >= (2k - 1)·na / (2·nb);  off(i) <= k  <=>  i < (2k + 1)·na / (2·nb).
    lo = std::max(lo, ceil_div((2 * off_lo - 1) * na, 2 * i128(nb)));
    hi = std::min(hi, ceil_div((2 * off_hi + 1) * na, 2 * i128(nb)) - 1);
  }
  if (lo > hi) return;

  const int64_t two_na = 2 * na, two_nb = 2 * nb;
  const i128 num = 2 * lo * nb + na;
  int64_t off = int64_t(num / two_na);
  int64_t rem = int64_t(num % two_na);
  for (int64_t i = int64_t(lo); i <= int64_t(hi); ++i) {
    const int64_t a = a0 + sa * i, b = b0 + sb * off;
    if (x_major)
      s.put(a, b, c);
    else
      s.put(b, a, c);
    rem += two_nb;
    if (rem >= two_na) {
      rem -= two_na;
      ++off;
    }
  }
}

// The capsule of a wide line in doubled coordinates: pixel (x, y) has its centre at (2x, 2y),
// and the radius w/2 becomes w.
struct Capsule {
  int64_t ax, ay, bx, by, w;
  int64_t dx, dy;
  i128 l2, w2, w2l2;

  Capsule(int64_t ax_, int64_t ay_, int64_t bx_, int64_t by_, int64_t w_)
      : ax(ax_), ay(ay_), bx(bx_), by(by_), w(w_), dx(bx_ - ax_), dy(by_ - ay_) {
    l2 = i128(dx) * dx + i128(dy) * dy;
    w2 = i128(w) * w;
    w2l2 = w2 * l2;
  }

  bool contains(int64_t px, int64_t py) const {
    const int64_t apx = px - ax, apy = py - ay;
    const i128 t = i128(apx) * dx + i128(apy) * dy;
    if (t <= 0) return i128(apx) * apx + i128(apy) * apy < w2;
    if (t >= l2) {
      const int64_t bpx = px - bx, bpy = py - by;
      return i128(bpx) * bpx + i128(bpy) * bpy < w2;
    }
    const i128 cross = i128(apx) * dy - i128(apy) * dx;
    return cross * cross < w2l2;
  }

  // An interval of doubled x that holds every point of row py inside the capsule (a little
  // wider than the exact one); false when the row misses the capsule.
  bool row_estimate(int64_t py, double* lo, double* hi) const {
    constexpr double margin = 2.0;
    bool any = false;
    auto take = [&](double a, double b) {
      a -= margin;
      b += margin;
      if (a > b) return;
      if (!any) {
        *lo = a;
        *hi = b;
        any = true;
      } else {
        *lo = std::min(*lo, a);
        *hi = std::max(*hi, b);
      }
    };
    auto disc = [&](int64_t cx, int64_t cy) {
      const int64_t d = py - cy;
      const i128 h = w2 - i128(d) * d;
      if (h <= 0) return;
      const double r = std::sqrt(double(h));
      take(double(cx) - r, double(cx) + r);
    };
    disc(ax, ay);
    disc(bx, by);
    // The band between the two ends: with u = X - ax, 0 <= u·dx + ty <= l2 and
    // |u·dy - cx| < w·sqrt(l2).
    const i128 ty = i128(py - ay) * dy, cx = i128(py - ay) * dx;
    double u_lo = -HUGE_VAL, u_hi = HUGE_VAL;
    if (dx == 0) {
      if (ty < 0 || ty > l2) return any;
    } else {
      double a = double(-ty) / double(dx), b = double(l2 - ty) / double(dx);
      if (a > b) std::swap(a, b);
      u_lo = std::max(u_lo, a);
      u_hi = std::min(u_hi, b);
    }
    if (dy == 0) {
      if (cx * cx >= w2l2) return any;
    } else {
      const double r = double(w) * std::sqrt(double(l2));
      double a = (double(cx) - r) / double(dy), b = (double(cx) + r) / double(dy);
      if (a > b) std::swap(a, b);
      u_lo = std::max(u_lo, a);
      u_hi = std::min(u_hi, b);
    }
    take(double(ax) + u_lo, double(ax) + u_hi);
    return any;
  }
};

// Moves the ends of a segment with a far-out end onto a box that still holds the surface
// with room to spare, so that the exact tests stay within 128 bits. False: nothing visible.
bool pull_in(int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
  constexpr int64_t kFar = int64_t(1) << 24;
  constexpr double kBox = double(int64_t(1) << 23);
  auto far = [](int64_t v) { return v > kFar || v < -kFar; };
  if (!far(x0) && !far(y0) && !far(x1) && !far(y1)) return true;
  // Liang-Barsky against the box [-kBox, kBox]².
  const double fx0 = double(x0), fy0 = double(y0);
  const double ddx = double(x1 - x0), ddy = double(y1 - y0);
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-ddx, fx0 + kBox) || !edge(ddx, kBox - fx0) || !edge(-ddy, fy0 + kBox) ||
      !edge(ddy, kBox - fy0))
    return false;
  x1 = int64_t(std::llround(fx0 + t1 * ddx));
  y1 = int64_t(std::llround(fy0 + t1 * ddy));
  x0 = int64_t(std::llround(fx0 + t0 * ddx));
  y0 = int64_t(std::llround(fy0 + t0 * ddy));
  return true;
}

void wide_line(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width,
               Rgb c) {
  if (x0 == x1 && y0 == y1) return;
  if (!pull_in(x0, y0, x1, y1)) return;
  const int64_t shift = width % 2 == 0 ? 1 : 0;
  const Capsule cap(2 * x0 - shift, 2 * y0 - shift, 2 * x1 - shift, 2 * y1 - shift, width);

  const int64_t top = std::max<int64_t>(0, int64_t(floor_div(std::min(cap.ay, cap.by) - width, 2)));
  const int64_t bottom =
      std::min<int64_t>(s.h - 1, int64_t(ceil_div(std::max(cap.ay, cap.by) + width, 2)));
  for (int64_t y = top; y <= bottom; ++y) {
    double lo, hi;
    if (!cap.row_estimate(2 * y, &lo, &hi)) continue;
    if (hi < 0 || lo > double(2 * s.w)) continue;
    int64_t xl = std::max<int64_t>(0, int64_t(std::floor(lo / 2)) - 1);
    int64_t xr = std::min<int64_t>(s.w - 1, int64_t(std::ceil(hi / 2)) + 1);
    while (xl <= xr && !cap.contains(2 * xl, 2 * y)) ++xl;
    while (xr >= xl && !cap.contains(2 * xr, 2 * y)) --xr;
    if (xl <= xr) s.span(y, xl, xr, c);
  }
}

}  // namespace

Framebuffer::Framebuffer(int width, int height, COLORREF fill_colour)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_) * 3) {
  fill(fill_colour);
}

COLORREF Framebuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* q = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
  return RGB(q[0], q[1], q[2]);
}

void Framebuffer::fill(COLORREF colour) { fill_rect(0, 0, width_, height_, colour); }

void Framebuffer::fill_rect(int left, int top, int right, int bottom, COLORREF colour) {
  Surface{pixels_.data(), width_, height_}.fill(left, top, right, bottom, rgb_of(colour));
}

// The outline is a frame as thick as the pen (one pixel for widths 0 and 1) just inside the
// rectangle, so the rectangle never grows past l..r-1 × t..b-1 whatever the pen.
void Framebuffer::rectangle(int left, int top, int right, int bottom, const Pen& pen,
                            const Brush& brush) {
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const Surface s{pixels_.data(), width_, height_};
  const int64_t k = std::max(pen.width, 1);
  s.fill(l, t, r, b, rgb_of(pen.colour));
  s.fill(l + k, t + k, r - k, b - k, rgb_of(brush.colour));
}

void Framebuffer::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  const Surface s{pixels_.data(), width_, height_};
  if (pen.width <= 1)
    thin_line(s, x0, y0, x1, y1, rgb_of(pen.colour));
  else
    wide_line(s, x0, y0, x1, y1, pen.width, rgb_of(pen.colour));
}

void Framebuffer::set_pixel(int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Surface{pixels_.data(), width_, height_}.put(x, y, rgb_of(colour));
}

}  // namespace gdi
