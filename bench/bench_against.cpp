// The cases that `scripts/bench --against REV` times in this tree and in an older one: paints
// of generated pictures, validation, PNG encoding and export, through interfaces that both
// trees have, so that the script can build this one file into the older tree's benchmark too.
//
// The pictures are made here with the writer library, from fixed seeds, so both trees paint
// the same commands: 1 250 000 short segments (at most 10 pixels at 640×480, in runs of 32),
// and a 16 MB mixed picture (short runs, long lines across the picture and text, in every
// colour). Each case reports its time per iteration; the script compares the two trees.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "zowrite.h"

// The older trees kept the writers beside the platform's base and had no export; a header's
// presence tells which tree this is built in (a compile-time switch on the tree, not on the
// system).
#if __has_include("platform/output/png.h")
#include "platform/output/png.h"
#else
#include "platform/png.h"
#endif
#if __has_include("offscreen/export.h")
#include "offscreen/export.h"
#define RZ_AGAINST_HAS_EXPORT 1
#endif

namespace {

// A step of a short run: at most 10 pixels of a 640×480 picture area (50 units a pixel),
// turned back where it would leave the picture.
void short_run(zo::Writer& w, std::mt19937& rng, int segments) {
  int x = int(rng() % 32000), y = int(rng() % 24001);
  w.move(x, y);
  for (int i = 0; i < segments; ++i) {
    int sx, sy;
    do {
      sx = int(rng() % 15) - 7;
      sy = int(rng() % 15) - 7;
    } while ((sx == 0 && sy == 0) || sx * sx + sy * sy > 100);
    sx *= 50;
    sy *= 50;
    if (x + sx < 0 || x + sx > 31999) sx = -sx;
    if (y + sy < 0 || y + sy > 24000) sy = -sy;
    x += sx;
    y += sy;
    w.draw(x, y);
  }
}

std::vector<uint8_t> thin_picture() {
  std::mt19937 rng(21);
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "bench", "short segments");
  constexpr int kSegments = 1'250'000, kRun = 32;
  for (int r = 0; r < kSegments / kRun; ++r) {
    if (r % 8 == 0) w.colour(1 + (r / 8) % 15);
    short_run(w, rng, kRun);
  }
  return w.bytes();
}

std::vector<uint8_t> mixed_picture() {
  std::mt19937 rng(22);
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "bench", "mixed");
  constexpr size_t kBytes = size_t(16) << 20;
  for (int block = 0; w.size() + 2048 < kBytes; ++block) {
    w.colour(block % 16);
    for (int r = 0; r < 4; ++r) short_run(w, rng, 32);
    w.move(int(rng() % 32000), int(rng() % 24001));
    for (int i = 0; i < 8; ++i) w.draw(int(rng() % 32000), int(rng() % 24001));
    w.text(int(rng() % 24000), int(rng() % 24001), "Lines and text 0123");
  }
  return w.bytes();
}

const std::vector<uint8_t>& picture(int which) {
  static const std::vector<uint8_t> thin = thin_picture();
  static const std::vector<uint8_t> mixed = mixed_picture();
  return which == 0 ? thin : mixed;
}

const char* const kPictures[] = {"thin", "mixed"};

void BM_Against_Paint(benchmark::State& state) {
  const int which = int(state.range(0));
  if (offscreen::load(picture(which)) != offscreen::Load::loaded) {
    state.SkipWithError("the generated picture does not load");
    return;
  }
  offscreen::ViewOptions view;
  view.width = int(state.range(1));
  view.height = int(state.range(2));
  view.t_lin = int(state.range(3));
  gdi::Framebuffer fb(view.width, view.height);
  // The framebuffer alone: the other members differ between the trees compared.
  offscreen::Targets targets;
  targets.framebuffer = &fb;
  offscreen::paint(view, targets);
  for (auto _ : state) {
    offscreen::paint_again(targets);
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  offscreen::unload();
  state.SetLabel("paint " + std::string(kPictures[which]) + " " + std::to_string(view.width) + "x" +
                 std::to_string(view.height) + " width " + std::to_string(view.t_lin));
}
BENCHMARK(BM_Against_Paint)
    ->ArgNames({"picture", "w", "h", "t_lin"})
    ->Args({0, 640, 480, 1})
    ->Args({0, 1920, 1080, 1})
    ->Args({0, 640, 480, 7})
    ->Args({0, 1920, 1080, 7})
    ->Args({1, 1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// Validation of the 16 MB picture where it lies, as the loaders call it.
void BM_Against_Check(benchmark::State& state) {
  std::vector<uint8_t> bytes = picture(1);
  for (auto _ : state) {
    Buffer = bytes.data();
    FileSize = uint32_t(bytes.size());
    if (tstZo() != 1) {
      state.SkipWithError("the generated picture is not valid");
      break;
    }
  }
  Buffer = nullptr;
  FileSize = 0;
  state.SetLabel("check mixed 16 MB");
}
BENCHMARK(BM_Against_Check)->Unit(benchmark::kMillisecond);

// The PNG encoding of a 1920×1080 paint of the mixed picture.
void BM_Against_Png(benchmark::State& state) {
  if (offscreen::load(picture(1)) != offscreen::Load::loaded) {
    state.SkipWithError("the generated picture does not load");
    return;
  }
  offscreen::ViewOptions view;
  view.width = 1920;
  view.height = 1080;
  gdi::Framebuffer fb(view.width, view.height);
  offscreen::Targets targets;
  targets.framebuffer = &fb;
  offscreen::paint(view, targets);
  offscreen::unload();
  std::vector<uint8_t> png;
  std::string error;
  for (auto _ : state) {
    if (!gdi::encode_png(fb, &png, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel("PNG mixed 1920x1080");
}
BENCHMARK(BM_Against_Png)->Unit(benchmark::kMillisecond);

// A PNG of the mixed picture 1920 pixels wide: a fresh image, the paint and the encoding. A
// tree without export does the same work through the paint: a 1920×1440 client area, which
// the 4:3 picture area fills.
void BM_Against_Export(benchmark::State& state) {
  if (offscreen::load(picture(1)) != offscreen::Load::loaded) {
    state.SkipWithError("the generated picture does not load");
    return;
  }
  offscreen::ViewOptions view;
  std::vector<uint8_t> png;
  std::string error;
#ifdef RZ_AGAINST_HAS_EXPORT
  offscreen::ExportOptions options;
  options.width = 1920;
  offscreen::ExportPlan plan;
  offscreen::plan_export(view, options, &plan, nullptr);
  for (auto _ : state) {
    gdi::Framebuffer fb(plan.client_width, plan.client_height);
    offscreen::paint_export(view, options, plan, {&fb, {}, {}});
    if (!gdi::encode_png(fb, &png, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(png.data());
  }
#else
  view.width = 1920;
  view.height = 1440;
  for (auto _ : state) {
    gdi::Framebuffer fb(view.width, view.height);
    offscreen::Targets targets;
    targets.framebuffer = &fb;
    offscreen::paint(view, targets);
    if (!gdi::encode_png(fb, &png, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(png.data());
  }
#endif
  offscreen::unload();
  state.SetLabel("export mixed 1920 wide");
}
BENCHMARK(BM_Against_Export)->Unit(benchmark::kMillisecond);

}  // namespace
