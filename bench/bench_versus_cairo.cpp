// Our drawing calls against cairo and against a bare pixel-writing loop, in one run.
//
// Each case is a set of segments in runs, as a picture draws them: short segments (at most
// 10 pixels) walking over the surface, or long ones between random points. Every iteration
// paints the set three ways, each timed on its own:
//   ours   the program's calls: a pen selected into a context over a framebuffer, then
//          MoveTo to the start of each run and LineTo to each of its points;
//   cairo  the same runs stroked into a cairo image surface of the same size, aliased, with
//          round caps and joins and the same width, one path per run;
//   floor  a plain loop writing, segment by segment, the pixels our framebuffer paints for
//          that segment (recorded once beforehand).
// The counters give nanoseconds per segment for each and the ratios cairo/ours and
// ours/floor; ratios are what to compare, as all three are measured in the same iterations.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace {

struct Point {
  int x, y;
};
using Run = std::vector<Point>;

struct SegmentSet {
  std::vector<Run> runs;
  size_t segments = 0;
};

// Runs of 32 segments of at most 10 pixels, each run starting at a random point; a step that
// would leave the surface turns back.
SegmentSet short_segments(int w, int h) {
  std::mt19937 rng(11);
  SegmentSet set;
  for (int r = 0; r < 600; ++r) {
    Run run{{int(rng() % uint32_t(w)), int(rng() % uint32_t(h))}};
    for (int i = 0; i < 32; ++i) {
      Point p = run.back();
      int sx, sy;
      do {
        sx = int(rng() % 15) - 7;
        sy = int(rng() % 15) - 7;
      } while ((sx == 0 && sy == 0) || sx * sx + sy * sy > 100);
      if (p.x + sx < 0 || p.x + sx >= w) sx = -sx;
      if (p.y + sy < 0 || p.y + sy >= h) sy = -sy;
      run.push_back({p.x + sx, p.y + sy});
    }
    set.segments += run.size() - 1;
    set.runs.push_back(std::move(run));
  }
  return set;
}

// Runs of 8 segments between random points of the surface.
SegmentSet long_segments(int w, int h) {
  std::mt19937 rng(12);
  SegmentSet set;
  for (int r = 0; r < 100; ++r) {
    Run run;
    for (int i = 0; i <= 8; ++i)
      run.push_back({int(rng() % uint32_t(w)), int(rng() % uint32_t(h))});
    set.segments += run.size() - 1;
    set.runs.push_back(std::move(run));
  }
  return set;
}

// The pixels one segment paints, as (byte offset, pixel count) spans, one per row.
struct Span {
  size_t offset;
  size_t count;
};

std::vector<Span> painted_spans(const SegmentSet& set, int w, int h, int width) {
  std::vector<uint8_t> scratch(size_t(w) * size_t(h) * 3, 0);
  const gdi::raster::Pixels px{scratch.data(), w, h};
  std::vector<Span> spans;
  const int reach = width / 2 + 2;
  for (const Run& run : set.runs)
    for (size_t i = 1; i < run.size(); ++i) {
      const Point a = run[i - 1], b = run[i];
      gdi::raster::paint_line(px, a.x, a.y, b.x, b.y, width, RGB(1, 1, 1));
      const int x0 = std::max(0, std::min(a.x, b.x) - reach);
      const int x1 = std::min(w - 1, std::max(a.x, b.x) + reach);
      const int y0 = std::max(0, std::min(a.y, b.y) - reach);
      const int y1 = std::min(h - 1, std::max(a.y, b.y) + reach);
      for (int y = y0; y <= y1; ++y) {
        uint8_t* row = scratch.data() + size_t(y) * size_t(w) * 3;
        int l = x0, r = x1;
        while (l <= r && row[size_t(l) * 3] == 0) ++l;
        while (r >= l && row[size_t(r) * 3] == 0) --r;
        if (l > r) continue;
        spans.push_back({(size_t(y) * size_t(w) + size_t(l)) * 3, size_t(r - l + 1)});
        std::memset(row + size_t(l) * 3, 0, size_t(r - l + 1) * 3);
      }
    }
  return spans;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_VersusCairo(benchmark::State& state) {
  const bool is_long = state.range(0) != 0;
  const int width = int(state.range(1));
  const int w = int(state.range(2)), h = int(state.range(3));
  const SegmentSet set = is_long ? long_segments(w, h) : short_segments(w, h);
  const std::vector<Span> spans = painted_spans(set, w, h, width);

  gdi::Framebuffer fb(w, h);
  HDC dc = gdi::create_dc({&fb});
  HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 200, 40));
  HGDIOBJ old_pen = SelectObject(dc, pen);

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, std::max(width, 1));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1.0, 200 / 255.0, 40 / 255.0);
  // Odd widths run through pixel centres, even ones along pixel corners, as ours do.
  const double at = std::max(width, 1) % 2 == 1 ? 0.5 : 0.0;

  std::vector<uint8_t> floor_pixels(size_t(w) * size_t(h) * 3, 0);

  double ours = 0, cairo = 0, floor = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (const Run& run : set.runs) {
      MoveTo(dc, run[0].x, run[0].y);
      for (size_t i = 1; i < run.size(); ++i) LineTo(dc, run[i].x, run[i].y);
    }
    benchmark::DoNotOptimize(fb.pixels().data());
    benchmark::ClobberMemory();
    ours += seconds_since(start);

    start = std::chrono::steady_clock::now();
    for (const Run& run : set.runs) {
      cairo_move_to(cr, run[0].x + at, run[0].y + at);
      for (size_t i = 1; i < run.size(); ++i) cairo_line_to(cr, run[i].x + at, run[i].y + at);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
    cairo += seconds_since(start);

    start = std::chrono::steady_clock::now();
    uint8_t* base = floor_pixels.data();
    for (const Span& s : spans) {
      uint8_t* q = base + s.offset;
      for (size_t i = 0; i < s.count; ++i, q += 3) {
        q[0] = 255;
        q[1] = 200;
        q[2] = 40;
      }
      benchmark::ClobberMemory();  // one segment after another, as a paint writes them
    }
    benchmark::DoNotOptimize(base);
    floor += seconds_since(start);
  }

  const double per = 1e9 / double(state.iterations()) / double(set.segments);
  state.counters["ours_ns"] = ours * per;
  state.counters["cairo_ns"] = cairo * per;
  state.counters["floor_ns"] = floor * per;
  state.counters["cairo/ours"] = cairo / ours;
  state.counters["ours/floor"] = ours / floor;
  state.SetLabel(std::string(is_long ? "long" : "short") + " width " + std::to_string(width) + " " +
                 std::to_string(w) + "x" + std::to_string(h));

  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  gdi::release_dc(dc);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"long", "width", "w", "h"});
  for (int64_t is_long : {0, 1})
    for (int64_t width : {1, 2, 7, 16})
      for (auto [w, h] : {std::pair<int64_t, int64_t>{640, 480}, {1920, 1080}})
        b->Args({is_long, width, w, h});
}
BENCHMARK(BM_VersusCairo)->Apply(Cases)->Unit(benchmark::kMillisecond);

}  // namespace
