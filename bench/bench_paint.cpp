// Painting the sample pictures into framebuffers of two sizes at two line widths.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace {

// A name's position here is the benchmark's first argument, so reordering the list changes which
// picture a case number means.
const char* const kSamples[] = {"cga_frames", "cga_star",    "ega_palette",
                                "ega_roses",  "vga_charset", "vga_showcase"};

// The samples lie in examples/ of the source tree, which this file's own path names.
std::string source_dir() {
#ifdef RZ_SOURCE_DIR
  return RZ_SOURCE_DIR;
#else
  std::string here = __FILE__;
  // The last match counts: "/src/bench/bench_paint.cpp" gives "/src". A relative
  // "bench/bench_paint.cpp" has no leading slash to match and falls back to the working directory.
  size_t cut = here.rfind("/bench/");
  return cut == std::string::npos ? "." : here.substr(0, cut);
#endif
}

// A file that cannot be opened yields an empty vector, not an error; BM_Paint tests for that.
std::vector<uint8_t> read_sample(const std::string& name) {
  std::ifstream in(source_dir() + "/examples/" + name + ".zo", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_Paint(benchmark::State& state) {
  const std::string name = kSamples[state.range(0)];
  const int width = int(state.range(1)), height = int(state.range(2));
  std::vector<uint8_t> bytes = read_sample(name);
  if (bytes.empty() || offscreen::load(bytes) != offscreen::Load::loaded) {
    state.SkipWithError(("cannot load sample " + name).c_str());
    return;
  }
  offscreen::ViewOptions view;
  view.width = width;
  view.height = height;
  view.t_lin = int(state.range(3));
  gdi::Framebuffer fb(width, height);
  const offscreen::Targets targets{&fb, {}, {}};
  // Untimed, and ahead of the loop because paint_again is handed the targets but no view.
  offscreen::paint(view, targets);
  // Each repaint erases the client area and draws the picture, as WM_PAINT does.
  for (auto _ : state) {
    offscreen::paint_again(targets);
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  state.SetLabel(name);
  state.counters["commands"] = double(f_numcom);
  // The total over all iterations, which kIsRate divides by the elapsed time: 1000 commands
  // painted 50 times in one second show as 50000 per second.
  state.counters["commands/s"] = benchmark::Counter(double(f_numcom) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
  offscreen::unload();
}

void Arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sample", "w", "h", "t_lin"});
  // Six samples, two sizes and two line widths make 24 cases; a name added to kSamples brings four
  // more.
  for (int64_t s = 0; s < int64_t(std::size(kSamples)); ++s)
    for (auto [w, h] : {std::pair<int64_t, int64_t>{640, 480}, {1920, 1080}})
      for (int64_t t : {1, 16}) b->Args({s, w, h, t});
}

BENCHMARK(BM_Paint)->Apply(Arguments)->Unit(benchmark::kMillisecond);

}  // namespace
