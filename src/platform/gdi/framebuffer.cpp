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
//
// Those general routines handle any coordinates. Most lines lie on or near the surface, and
// for them faster routines paint the very same pixels: a one-pixel line with both ends on
// the surface needs no clipping and steps a pointer through the rows; a wide line of
// moderate coordinates finds each row's span exactly from the capsule's parts (the two end
// discs from a table of half-widths, the band between them from four integer edges walked
// row by row) and fills it a word at a time.
#include "platform/gdi/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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

[[gnu::noinline]] void thin_line(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                                 Rgb c) {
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
    if (x_major) s.put(a, b, c);
    else s.put(b, a, c);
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

[[gnu::noinline]] void wide_line(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                                 int64_t width, Rgb c) {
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

// ---- fast routines -------------------------------------------------------------------------

// A colour as a run of whole pixels, so that spans are filled with wide stores.
struct Pattern {
  uint8_t bytes[48];
  explicit Pattern(Rgb c) {
    for (int i = 0; i < 48; i += 3) {
      bytes[i] = c.r;
      bytes[i + 1] = c.g;
      bytes[i + 2] = c.b;
    }
  }
  // n >= 1 pixels from q. Every store starts on a pixel, so overlapping stores at the end
  // write the same bytes again.
  void fill(uint8_t* q, size_t n) const {
    const size_t bytes_n = n * 3;
    if (n >= 16) {
      for (size_t i = 0; i + 48 <= bytes_n; i += 48) std::memcpy(q + i, bytes, 48);
      std::memcpy(q + bytes_n - 48, bytes, 48);
    } else if (n >= 8) {
      std::memcpy(q, bytes, 24);
      std::memcpy(q + bytes_n - 24, bytes, 24);
    } else if (n >= 4) {
      std::memcpy(q, bytes, 12);
      std::memcpy(q + bytes_n - 12, bytes, 12);
    } else if (n >= 2) {
      std::memcpy(q, bytes, 6);
      std::memcpy(q + bytes_n - 6, bytes, 6);
    } else {
      std::memcpy(q, bytes, 3);
    }
  }
};

// Where the short one-pixel lines step along their minor axis: bit i of bits[na][nb] is set
// when off(i + 1) > off(i) (thin_line's off, for na major and nb minor steps, nb <= na), so
// that the step after pixel i is diagonal; bit na is set to mark the end.
struct MinorSteps {
  static constexpr int kLongest = 16;
  uint32_t bits[kLongest + 1][kLongest + 1] = {};
  constexpr MinorSteps() {
    for (int na = 0; na <= kLongest; ++na)
      for (int nb = 0; nb <= na; ++nb) {
        uint32_t m = uint32_t(1) << na;
        for (int i = 0; i < na; ++i)
          if ((2 * (i + 1) * nb + na) / (2 * na) > (2 * i * nb + na) / (2 * na))
            m |= uint32_t(1) << i;
        bits[na][nb] = m;
      }
  }
};
constexpr MinorSteps kMinorSteps;

// A one-pixel line with both ends on the surface: no step leaves it, so there is nothing to
// clip, and the steps of thin_line are taken as pointer moves.
[[gnu::always_inline]] inline void thin_line_inside(const Surface& s, int64_t x0, int64_t y0,
                                                    int64_t x1, int64_t y1, Rgb c) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const ptrdiff_t step_x = dx < 0 ? -3 : 3;
  const ptrdiff_t step_y = (dy < 0 ? -3 : 3) * ptrdiff_t(s.w);
  // The major axis is chosen with masks: as a branch, half the short lines would mispredict it.
  const int64_t x_major = -int64_t(adx >= ady);  // all ones when x is the major axis
  const int64_t na = (adx & x_major) | (ady & ~x_major), nb = adx ^ ady ^ na;
  const ptrdiff_t major = (step_x & x_major) | (step_y & ~x_major), minor = step_x ^ step_y ^ major;
  uint8_t* q = s.p + (size_t(y0) * size_t(s.w) + size_t(x0)) * 3;
  if (na <= MinorSteps::kLongest) {
    // Short lines: the minor steps follow no pattern a branch predictor could learn, so they
    // come from the table, one bit a pixel, and choose the step without a branch.
    const uint8_t red_green[2] = {c.r, c.g};
    uint16_t rg;
    std::memcpy(&rg, red_green, 2);
    const ptrdiff_t straight = major, diagonal = major + minor;
    for (uint32_t m = kMinorSteps.bits[na][nb]; m != 1; m >>= 1) {
      std::memcpy(q, &rg, 2);
      q[2] = c.b;
      q += (m & 1) ? diagonal : straight;
    }
    return;
  }
  const int64_t two_na = 2 * na, two_nb = 2 * nb;
  int64_t rem = na;
  for (int64_t i = 0; i < na; ++i) {
    q[0] = c.r;
    q[1] = c.g;
    q[2] = c.b;
    q += major;
    rem += two_nb;
    if (rem >= two_na) {
      rem -= two_na;
      q += minor;
    }
  }
}

int64_t floor_div64(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// floor(sqrt(v)) for v >= 0.
int64_t isqrt(i128 v) {
  int64_t m = int64_t(std::sqrt(double(v)));
  while (m > 0 && i128(m) * m > v) --m;
  while (i128(m + 1) * (m + 1) <= v) ++m;
  return m;
}

// The half-widths of a disc of radius w (doubled coordinates) by row: for a row d away from
// the centre, the largest m with m² + d² < w². Kept for the last width asked for.
const int64_t* disc_table(int64_t w) {
  thread_local std::vector<int64_t> table;
  thread_local int64_t table_w = -1;
  if (table_w != w) {
    table.resize(size_t(w));
    for (int64_t d = 0; d < w; ++d) table[size_t(d)] = isqrt(i128(w) * w - i128(d) * d - 1);
    table_w = w;
  }
  return table.data();
}

// The sides of the band between the two end discs. Each is a condition 2·k·x (op) n(y) on
// the pixels (x, y) of a row, with n(y) = n0 + y·sn. With k != 0 it bounds x from below or
// above by floor((m0 + y·s) / r); with k == 0 it holds for whole rows or not at all.
enum class Op { gt, ge, lt, le };

struct Side {
  bool row_only = false, lower = false;
  Op op = Op::gt;
  int64_t m0 = 0, s = 0, r = 0;

  Side(int64_t k, int64_t n0, int64_t sn, Op o) {
    if (k == 0) {
      row_only = true;
      op = o;
      m0 = n0;
      s = sn;
      return;
    }
    if (k < 0) {
      k = -k;
      n0 = -n0;
      sn = -sn;
      o = o == Op::gt ? Op::lt : o == Op::ge ? Op::le : o == Op::lt ? Op::gt : Op::ge;
    }
    r = 2 * k;
    s = sn;
    switch (o) {
      case Op::gt:
        lower = true;
        m0 = n0 + r;
        break;  // x > n/r
      case Op::ge:
        lower = true;
        m0 = n0 + r - 1;
        break;  // x >= n/r
      case Op::lt:
        lower = false;
        m0 = n0 - 1;
        break;  // x < n/r
      case Op::le:
        lower = false;
        m0 = n0;
        break;  // x <= n/r
    }
  }
};

// floor((m0 + y·s) / r) walked from row to row as a quotient and remainder.
struct Bound {
  int64_t q = 0, rem = 0, dq = 0, drem = 0, r = 1;

  static Bound none(bool lower) {
    Bound b;
    b.q = lower ? INT64_MIN / 4 : INT64_MAX / 4;
    return b;
  }
  // The step from row to row of a side; the two sides of a pair share it.
  static Bound step_of(const Side& side) {
    Bound b;
    b.r = side.r;
    b.dq = floor_div64(side.s, b.r);
    b.drem = side.s - b.dq * b.r;
    return b;
  }
  static Bound of(const Side& side, const Bound& step, int64_t y) {
    Bound b = step;
    const int64_t m = side.m0 + y * side.s;
    b.q = floor_div64(m, b.r);
    b.rem = m - b.q * b.r;
    return b;
  }
  void next() {
    q += dq;
    rem += drem;
    const int64_t carry = rem >= r ? 1 : 0;
    q += carry;
    rem -= r & -carry;
  }
};

// A side that holds for whole rows: 0 (op) n, n stepping with the row.
struct RowSide {
  Op op = Op::gt;
  int64_t n = 0, s = 0;
  bool holds() const {
    switch (op) {
      case Op::gt: return 0 > n;
      case Op::ge: return 0 >= n;
      case Op::lt: return 0 < n;
      case Op::le: return 0 <= n;
    }
    return false;
  }
};

// Coordinates and widths below these keep every quantity of wide_line_fast within 64 bits.
constexpr int64_t kFastCoordinate = int64_t(1) << 20;
constexpr int64_t kFastWidth = int64_t(1) << 15;

bool fast_wide_fits(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                    int64_t width) {
  auto fits = [](int64_t v) { return v > -kFastCoordinate && v < kFastCoordinate; };
  return width < kFastWidth && fits(x0) && fits(y0) && fits(x1) && fits(y1) &&
         s.w < kFastCoordinate && s.h < kFastCoordinate;
}

// The capsule of wide_line, each row's span found exactly: the union of the row's pieces of
// the two end discs and of the band between them (0 < t < l2, |cross| <= C with C the
// largest integer whose square is below w²·l2; all in doubled coordinates).
// Kept out of line, like the general routines, so that the one-pixel path stays short; not
// vectorised by gcc, whose packing of the edge steps into vectors made rows slower.
#if defined(__clang__)
#define RZ_NOT_VECTORISED
#else
#define RZ_NOT_VECTORISED [[gnu::optimize("no-tree-vectorize")]]
#endif
// With start_painted the start disc is on the surface already, and its rows need only the
// band and the end disc.
[[gnu::noinline]] RZ_NOT_VECTORISED void wide_line_fast(const Surface& s, int64_t x0, int64_t y0,
                                                        int64_t x1, int64_t y1, int64_t w,
                                                        Rgb colour, bool start_painted) {
  const Pattern pat(colour);
  const int64_t shift = w % 2 == 0 ? 1 : 0;
  const int64_t ax = 2 * x0 - shift, ay = 2 * y0 - shift, bx = 2 * x1 - shift, by = 2 * y1 - shift;
  const int64_t dx = bx - ax, dy = by - ay;
  const int64_t l2 = dx * dx + dy * dy;
  const int64_t c = isqrt(i128(w) * w * l2 - 1);
  const int64_t* disc = disc_table(w);

  const int64_t top = std::max<int64_t>(0, floor_div64(std::min(ay, by) - w, 2));
  const int64_t bottom = std::min<int64_t>(s.h - 1, -floor_div64(-(std::max(ay, by) + w), 2));
  if (top > bottom) return;

  const int64_t k1 = ax * dx + ay * dy;
  const int64_t k3 = ax * dy - ay * dx;
  const Side sides[4] = {Side(dx, k1, -2 * dy, Op::gt), Side(dx, l2 + k1, -2 * dy, Op::lt),
                         Side(dy, k3 - c, 2 * dx, Op::ge), Side(dy, k3 + c, 2 * dx, Op::le)};
  // Each pair of sides gives one lower and one upper bound, or two row conditions.
  Bound lower[2] = {Bound::none(true), Bound::none(true)};
  Bound upper[2] = {Bound::none(false), Bound::none(false)};
  RowSide rows[2];
  int n_lower = 0, n_upper = 0, n_rows = 0;
  for (int pair = 0; pair < 4; pair += 2) {
    if (sides[pair].row_only) {
      for (const Side& side : {sides[pair], sides[pair + 1]})
        rows[n_rows++] = RowSide{side.op, side.m0 + top * side.s, side.s};
      continue;
    }
    const Bound step = Bound::step_of(sides[pair]);  // the pair's r and s are the same
    for (const Side& side : {sides[pair], sides[pair + 1]}) {
      if (side.lower) lower[n_lower++] = Bound::of(side, step, top);
      else upper[n_upper++] = Bound::of(side, step, top);
    }
  }

  const size_t stride = size_t(s.w) * 3;
  uint8_t* row = s.p + size_t(top) * stride;
  for (int64_t y = top; y <= bottom; ++y, row += stride) {
    int64_t xl = std::max(lower[0].q, lower[1].q), xr = std::min(upper[0].q, upper[1].q);
    for (Bound& b : lower) b.next();
    for (Bound& b : upper) b.next();
    for (int i = 0; i < n_rows; ++i) {
      if (!rows[i].holds()) xl = INT64_MAX;
      rows[i].n += rows[i].s;
    }
    if (xl > xr) {
      xl = INT64_MAX;
      xr = INT64_MIN;
    }
    auto fill = [&](int64_t l, int64_t r) {
      l = std::max<int64_t>(l, 0);
      r = std::min<int64_t>(r, s.w - 1);
      if (l <= r) pat.fill(row + size_t(l) * 3, size_t(r - l + 1));
    };
    auto end_disc = [&](int64_t cx, int64_t cy, int64_t& l, int64_t& r) {
      int64_t d = 2 * y - cy;
      if (d < 0) d = -d;
      if (d >= w) return;
      const int64_t m = disc[d];
      l = std::min(l, (cx - m + 1) >> 1);
      r = std::max(r, (cx + m) >> 1);
    };
    // The capsule is convex, so its three parts make one span on every row. Without the start
    // disc, the band and the end disc may leave a gap between them; the gap then lies in the
    // start disc, painted already in this colour, so one span from the two is still right.
    if (!start_painted) end_disc(ax, ay, xl, xr);
    end_disc(bx, by, xl, xr);
    fill(xl, xr);
  }
}

}  // namespace

Framebuffer::Framebuffer(int width, int height, COLORREF fill_colour)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_) * 3) {
  fill(fill_colour);
  // The steps of every short line, as thin_line_inside chooses them, for this row stride.
  static_assert(kShortReach <= MinorSteps::kLongest);
  if (width_ >= kFastCoordinate) return;
  build_steps(near_lines_);
  build_steps(short_lines_);
}

template <int Reach>
void Framebuffer::build_steps(std::vector<Steps<Reach>>& table) const {
  table.resize(size_t(2 * Reach + 1) * size_t(2 * Reach + 1));
  for (int dy = -Reach; dy <= Reach; ++dy)
    for (int dx = -Reach; dx <= Reach; ++dx) {
      const int adx = std::abs(dx), ady = std::abs(dy);
      const int step_x = dx < 0 ? -3 : 3, step_y = (dy < 0 ? -3 : 3) * width_;
      const bool x_major = adx >= ady;
      const int major = x_major ? step_x : step_y, minor = x_major ? step_y : step_x;
      int32_t* offsets = table[steps_index<Reach>(dx, dy)].offsets;
      int32_t at = 0;
      int i = 0;
      for (uint32_t m = kMinorSteps.bits[x_major ? adx : ady][x_major ? ady : adx]; m != 1;
           m >>= 1) {
        offsets[i++] = at;
        at += (m & 1) ? major + minor : major;
      }
      for (; i < Reach; ++i) offsets[i] = i == 0 ? 0 : offsets[i - 1];
    }
}

COLORREF Framebuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* q = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
  return RGB(q[0], q[1], q[2]);
}

void Framebuffer::fill(COLORREF colour) { fill_rect(0, 0, width_, height_, colour); }

void Framebuffer::fill_rect(int left, int top, int right, int bottom, COLORREF colour) {
  joint_.live = false;
  Surface{pixels_.data(), width_, height_}.fill(left, top, right, bottom, rgb_of(colour));
}

// The outline is a frame as thick as the pen (one pixel for widths 0 and 1) just inside the
// rectangle, so the rectangle never grows past l..r-1 × t..b-1 whatever the pen.
void Framebuffer::rectangle(int left, int top, int right, int bottom, const Pen& pen,
                            const Brush& brush) {
  joint_.live = false;
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const Surface s{pixels_.data(), width_, height_};
  const int64_t k = std::max(pen.width, 1);
  s.fill(l, t, r, b, rgb_of(pen.colour));
  s.fill(l + k, t + k, r - k, b - k, rgb_of(brush.colour));
}

namespace {

// A short one-pixel line's pixels in the colour, at the offsets of its steps from q.
template <size_t Reach>
[[gnu::always_inline]] inline void paint_steps(uint8_t* q, const int32_t (&offsets)[Reach], Rgb c) {
  const uint8_t red_green[2] = {c.r, c.g};
  uint16_t rg;
  std::memcpy(&rg, red_green, 2);
  for (const int32_t offset : offsets) {
    std::memcpy(q + offset, &rg, 2);
    q[offset + 2] = c.b;
  }
}

}  // namespace

// A short one-pixel line with both ends on the surface, the most common line of all, is
// painted here from the table of its steps; every other line goes out of line.
void Framebuffer::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (pen.width <= 1 && unsigned(x0) < unsigned(width_) && unsigned(x1) < unsigned(width_) &&
      unsigned(y0) < unsigned(height_) && unsigned(y1) < unsigned(height_)) {
    const int dx = x1 - x0, dy = y1 - y0;
    if (unsigned(dx + kShortReach) <= 2 * kShortReach &&
        unsigned(dy + kShortReach) <= 2 * kShortReach && !short_lines_.empty()) {
      joint_.live = false;
      if ((dx | dy) == 0) return;  // a line of length zero paints nothing
      uint8_t* q = pixels_.data() + (size_t(y0) * size_t(width_) + size_t(x0)) * 3;
      if (unsigned(dx + kNearReach) <= 2 * kNearReach &&
          unsigned(dy + kNearReach) <= 2 * kNearReach)
        paint_steps(q, near_lines_[steps_index<kNearReach>(dx, dy)].offsets, rgb_of(pen.colour));
      else
        paint_steps(q, short_lines_[steps_index<kShortReach>(dx, dy)].offsets, rgb_of(pen.colour));
      return;
    }
  }
  line_to_any(x0, y0, x1, y1, pen);
}

// Out of line, so that the short one-pixel path above saves no registers for it. A one-pixel
// line leaves no joint: paint_run_line gives false for it.
void Framebuffer::line_to_any(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (x0 == x1 && y0 == y1) return;  // paints nothing, so any joint stays as it is
  const bool joined = joint_.live && joint_.x == x0 && joint_.y == y0 &&
                      joint_.width == pen.width && joint_.colour == pen.colour;
  joint_.live = raster::paint_run_line(raster::Pixels{pixels_.data(), width_, height_}, x0, y0, x1,
                                       y1, pen.width, pen.colour, joined);
  joint_.x = x1;
  joint_.y = y1;
  joint_.width = pen.width;
  joint_.colour = pen.colour;
}

namespace raster {

void paint_line(const Pixels& px, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
  paint_run_line(px, x0, y0, x1, y1, width, colour, false);
}

bool paint_run_line(const Pixels& px, int x0, int y0, int x1, int y1, int width, COLORREF colour,
                    bool start_painted) {
  const Surface s{px.p, px.w, px.h};
  if (width <= 1) {
    if (unsigned(x0) < uint64_t(s.w) && unsigned(x1) < uint64_t(s.w) &&
        unsigned(y0) < uint64_t(s.h) && unsigned(y1) < uint64_t(s.h))
      thin_line_inside(s, x0, y0, x1, y1, rgb_of(colour));
    else thin_line(s, x0, y0, x1, y1, rgb_of(colour));
    return false;
  }
  if (x0 == x1 && y0 == y1) return start_painted;  // nothing painted; a painted disc stays
  if (fast_wide_fits(s, x0, y0, x1, y1, width)) {
    wide_line_fast(s, x0, y0, x1, y1, width, rgb_of(colour), start_painted);
    return true;
  }
  wide_line(s, x0, y0, x1, y1, width, rgb_of(colour));
  return false;  // its ends may have been moved in; nothing is promised of them
}

void paint_line_general(const Pixels& px, int x0, int y0, int x1, int y1, int width,
                        COLORREF colour) {
  const Surface s{px.p, px.w, px.h};
  if (width <= 1) thin_line(s, x0, y0, x1, y1, rgb_of(colour));
  else wide_line(s, x0, y0, x1, y1, width, rgb_of(colour));
}

}  // namespace raster

void Framebuffer::set_pixel(int x, int y, COLORREF colour) {
  joint_.live = false;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Surface{pixels_.data(), width_, height_}.put(x, y, rgb_of(colour));
}

}  // namespace gdi
