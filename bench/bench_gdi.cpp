// Drawing speed of the framebuffer: one-pixel and wide lines on window-sized surfaces, and
// lines whose ends lie far off the surface.
#include <benchmark/benchmark.h>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace {

struct Surface {
  int width, height;
};
constexpr Surface kSurfaces[] = {{640, 480}, {1920, 1080}};

// A fan of lines through the surface in every direction, each crossing most of it.
void BM_Lines(benchmark::State& state) {
  const Surface s = kSurfaces[state.range(0)];
  const int width = int(state.range(1));
  gdi::Framebuffer fb(s.width, s.height);
  const gdi::Pen pen{PS_SOLID, width, RGB(255, 255, 255)};
  constexpr int kLines = 64;
  int64_t lines = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      const int x0 = (s.width * i) / kLines, y0 = (i % 2) ? 0 : s.height - 1;
      const int x1 = s.width - 1 - x0, y1 = s.height - 1 - y0;
      fb.line_to(x0, y0, x1, y1, pen);
      fb.line_to(0, (s.height * i) / kLines, s.width - 1, s.height - 1 - (s.height * i) / kLines,
                 pen);
    }
    lines += 2 * kLines;
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  state.SetItemsProcessed(lines);
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + " width " +
                 std::to_string(width));
}
BENCHMARK(BM_Lines)->ArgsProduct({{0, 1}, {1, 16, 200}})->Unit(benchmark::kMicrosecond);

// Short strokes, as the stroke font and small pictures make them.
void BM_ShortLines(benchmark::State& state) {
  const int width = int(state.range(0));
  gdi::Framebuffer fb(640, 480);
  const gdi::Pen pen{PS_SOLID, width, RGB(255, 255, 255)};
  int64_t lines = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const int x = (i * 37) % 620, y = (i * 53) % 460;
      fb.line_to(x, y, x + (i % 7) - 3, y + (i % 5) + 1, pen);
    }
    lines += 1000;
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ShortLines)->Arg(1)->Arg(3)->Arg(16);

// Lines across the whole 16-bit coordinate range: only the visible part should cost.
void BM_FarLines(benchmark::State& state) {
  const int width = int(state.range(0));
  gdi::Framebuffer fb(640, 480);
  const gdi::Pen pen{PS_SOLID, width, RGB(255, 255, 255)};
  int64_t lines = 0;
  for (auto _ : state) {
    fb.line_to(-32768, -32768, 32767, 32767, pen);
    fb.line_to(-32768, 240, 32767, 250, pen);
    fb.line_to(-32768, -30000, 32767, -29000, pen);  // never visible
    lines += 3;
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  state.SetItemsProcessed(lines);
}
BENCHMARK(BM_FarLines)->Arg(1)->Arg(16)->Arg(200);

void BM_Rectangle(benchmark::State& state) {
  const Surface s = kSurfaces[state.range(0)];
  gdi::Framebuffer fb(s.width, s.height);
  for (auto _ : state) {
    fb.rectangle(0, 0, s.width, s.height, gdi::Pen{PS_SOLID, 1, 0}, gdi::Brush{RGB(1, 2, 3)});
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(s.width) * s.height * 3);
}
BENCHMARK(BM_Rectangle)->Arg(0)->Arg(1);

}  // namespace
