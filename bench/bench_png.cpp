// PNG writing against painting: a busy picture or a sample painted into a 1920×1080
// framebuffer, then encoded as PNG, both timed in the same iterations. The counters give
// milliseconds for each, the ratio png/paint, and the file's size against an encoding with
// libpng's defaults as 8-bit RGB (the way the files were written before: every filter tried,
// zlib's default level).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"
#include "zowrite.h"

namespace {

const char* const kSamples[] = {"busy", "cga_frames", "ega_roses", "vga_showcase"};

// The busy picture: 2 000 runs of 8 long lines between random points, each run in one of the
// 16 colours, and a line of text after every tenth run; painted it covers the surface with
// crossing lines of every colour.
std::vector<uint8_t> busy_picture() {
  zo::Writer w = zo::Writer::old_format(zo::kVga, 0);
  std::mt19937 rng(5);
  for (int run = 0; run < 2000; ++run) {
    w.colour(run % 16);
    w.move(int(rng() % 32000), int(rng() % 24000));
    for (int i = 0; i < 8; ++i) w.draw(int(rng() % 32000), int(rng() % 24000));
    if (run % 10 == 0) w.text(int(rng() % 20000), int(rng() % 24000), "BUSY PICTURE 1234");
  }
  return w.bytes();
}

std::vector<uint8_t> sample(const std::string& name) {
  if (name == "busy") return busy_picture();
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/" + name + ".zo", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The size of the framebuffer as a PNG with libpng's default settings, 8-bit RGB.
size_t default_rgb_png_size(const gdi::Framebuffer& fb) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(size_t(fb.height()));
  for (size_t y = 0; y < rows.size(); ++y)
    rows[y] = const_cast<png_bytep>(fb.pixels().data()) + y * size_t(fb.width()) * 3;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, on_write, nullptr);
    png_set_IHDR(png, info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
  } else {
    out.clear();
  }
  png_destroy_write_struct(&png, &info);
  return out.size();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PngVersusPaint(benchmark::State& state) {
  const std::string name = kSamples[state.range(0)];
  std::vector<uint8_t> bytes = sample(name);
  if (bytes.empty() || offscreen::load(bytes) != offscreen::Load::loaded) {
    state.SkipWithError(("cannot load sample " + name).c_str());
    return;
  }
  offscreen::ViewOptions view;
  view.width = 1920;
  view.height = 1080;
  view.t_lin = int(state.range(1));
  gdi::Framebuffer fb(1920, 1080);
  const offscreen::Targets targets{&fb, {}, {}};
  offscreen::paint(view, targets);
  std::vector<uint8_t> png;
  std::string error;
  double paint_s = 0, png_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    offscreen::paint_again(targets);  // erase, then the picture, as WM_PAINT does
    benchmark::DoNotOptimize(fb.pixels().data());
    benchmark::ClobberMemory();
    paint_s += seconds_since(start);

    start = std::chrono::steady_clock::now();
    if (!gdi::encode_png(fb, &png, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(png.data());
    png_s += seconds_since(start);
  }
  offscreen::unload();

  const double n = double(state.iterations());
  state.counters["paint_ms"] = paint_s / n * 1e3;
  state.counters["png_ms"] = png_s / n * 1e3;
  state.counters["png/paint"] = png_s / paint_s;
  state.counters["png_KB"] = double(png.size()) / 1024;
  const auto start = std::chrono::steady_clock::now();
  const size_t default_size = default_rgb_png_size(fb);
  state.counters["default_rgb_ms"] = seconds_since(start) * 1e3;  // one encoding, for scale
  state.counters["size/default_rgb"] = double(png.size()) / double(default_size);
  state.SetLabel(name + " 1920x1080 width " + std::to_string(state.range(1)));
}
BENCHMARK(BM_PngVersusPaint)
    ->ArgNames({"sample", "t_lin"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 16}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
