// The thumbnailer on a 1 MB picture at 256 pixels, as a file manager runs it on a folder of
// pictures: the whole command's work (read, validate, paint, cut out the picture area, write
// the PNG), and each of its steps alone, so that one run tells where the time goes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands/thumbnail.h"
#include "cli/picture_file.h"
#include "offscreen/offscreen.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"
#include "zowrite.h"

namespace {

constexpr int kSize = 256;
constexpr size_t kPictureBytes = 1 << 20;

// A VGA picture of about 1 MB: a walk of lines across the whole picture in all 16 colours,
// with a line of text now and then, made with the writer library.
struct BigPicture {
  std::string path, out;
  size_t bytes = 0;
  long commands = 0;
  BigPicture() {
    const auto dir = std::filesystem::temp_directory_path();
    path = (dir / ("rz_bench_thumbnail_" + std::to_string(::getpid()) + ".zo")).string();
    out = (dir / ("rz_bench_thumbnail_" + std::to_string(::getpid()) + ".png")).string();
    zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "RZBENCH", "1 MB");
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % uint32_t(range));
    };
    w.move(16000, 12000);
    for (int i = 0; w.size() < kPictureBytes; ++i) {
      if (i % 64 == 0) w.colour(i / 64 % 16);
      if (i % 4096 == 0) w.text(next(20000), next(23000), "RoRezivi 1 MB");
      w.draw(next(32000), next(24001));
    }
    w.save(path);
    bytes = w.size();
    commands = w.commands();
  }
  ~BigPicture() {
    std::remove(path.c_str());
    std::remove(out.c_str());
  }
};

const BigPicture& picture() {
  static BigPicture p;
  return p;
}

void BM_ThumbnailWhole(benchmark::State& state) {
  const BigPicture& p = picture();
  std::string message;
  for (auto _ : state) {
    if (write_thumbnail(p.path.c_str(), p.out.c_str(), kSize, &message) != 0) {
      state.SkipWithError(message.c_str());
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
  state.counters["thumbnails/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["commands"] = double(p.commands);
}

void BM_ThumbnailLoad(benchmark::State& state) {
  const BigPicture& p = picture();
  for (auto _ : state) {
    std::string message;
    if (load_picture_file(p.path.c_str(), message) != offscreen::Load::loaded) {
      state.SkipWithError(message.c_str());
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}

void BM_ThumbnailPaint(benchmark::State& state) {
  const BigPicture& p = picture();
  std::string message;
  if (load_picture_file(p.path.c_str(), message) != offscreen::Load::loaded) {
    state.SkipWithError(message.c_str());
    return;
  }
  offscreen::ViewOptions view;
  view.width = view.height = kSize;
  view.propor = 1;
  gdi::Framebuffer fb(kSize, kSize);
  for (auto _ : state) {
    offscreen::paint(view, {&fb, {}, {}});
    benchmark::DoNotOptimize(fb.pixels().data());
  }
}

void BM_ThumbnailPng(benchmark::State& state) {
  const BigPicture& p = picture();
  gdi::Framebuffer area(kSize, kSize * 3 / 4, RGB(0, 0, 0));
  for (int i = 0; i < kSize; ++i) area.set_pixel(i, i * 3 / 4, RGB(255, 255, 255));
  std::string error;
  for (auto _ : state) {
    if (!gdi::write_png(area, p.out, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}

}  // namespace

BENCHMARK(BM_ThumbnailWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailPng)->Unit(benchmark::kMillisecond);
