// Export per picture: a sample painted at 1920 pixels wide and written three ways in the
// same iterations: a PNG image, a PNG with colour 0 transparent, and a PDF document. The
// counters give milliseconds for each (paint and encoding together), the ratios of the
// transparent PNG and of the PDF to the plain PNG, and the sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/pdf/pdf.h"
#include "platform/output/png.h"

namespace {

// Times three exports of one loaded picture side by side. BM_ExportFormats loads the sample into
// state that the offscreen functions share, makes one plan, then runs png_export twice and
// pdf_export once per iteration, adding up the seconds of each. The picture must stay loaded until
// the loop ends, since the helpers receive only options and a plan, not the picture. After
// unloading, the sums become averages and ratios.
const char* const kSamples[] = {"cga_frames", "cga_star", "ega_roses", "vga_showcase"};

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> sample(const std::string& name) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/" + name + ".zo", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One PNG export: the paint into a fresh framebuffer, then the encoding.
bool png_export(const offscreen::ViewOptions& view, const offscreen::ExportOptions& o,
                const offscreen::ExportPlan& plan, std::vector<uint8_t>* out) {
  // The framebuffer is made inside the timed call, so its allocation counts towards the PNG times.
  gdi::Framebuffer fb(plan.client_width, plan.client_height);
  const offscreen::Exported painted = offscreen::paint_export(view, o, plan, {&fb, {}, {}});
  gdi::PngOptions png;
  // Transparency and its colour come from what the paint reports, so the encoder follows the
  // painted result and not the requested options.
  png.transparent = painted.transparent;
  png.transparent_colour = painted.background;
  std::string error;
  return gdi::encode_png(fb, png, out, &error);
}

bool pdf_export(const offscreen::ViewOptions& view, const offscreen::ExportOptions& o,
                const offscreen::ExportPlan& plan, std::vector<uint8_t>* out) {
  gdi::PdfDevice pdf(plan.client_width, plan.client_height);
  // The null framebuffer leaves the PDF device as the target, and document() then turns what it
  // received into bytes.
  offscreen::paint_export(view, o, plan, {nullptr, {&pdf}, {}});
  std::string error;
  return pdf.document(out, &error);
}

void BM_ExportFormats(benchmark::State& state) {
  const std::string name = kSamples[state.range(0)];
  if (offscreen::load(sample(name)) != offscreen::Load::loaded) {
    state.SkipWithError(("cannot load sample " + name).c_str());
    return;
  }
  offscreen::ViewOptions view;
  view.t_lin = int(state.range(1));
  offscreen::ExportOptions plain;
  plain.width = 1920;
  offscreen::ExportOptions transparent = plain;
  transparent.background = offscreen::Background::none;
  offscreen::ExportPlan plan;
  // One plan, made from the plain options, serves all three exports, so they share the same client
  // size and their times can be compared.
  offscreen::plan_export(view, plain, &plan, nullptr);
  std::vector<uint8_t> png, alpha, pdf;
  double png_s = 0, alpha_s = 0, pdf_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool ok = png_export(view, plain, plan, &png);
    png_s += seconds_since(start);
    start = std::chrono::steady_clock::now();
    // After a failure the short circuit skips the remaining exports, and the check below ends the
    // run with an error.
    ok = ok && png_export(view, transparent, plan, &alpha);
    alpha_s += seconds_since(start);
    start = std::chrono::steady_clock::now();
    ok = ok && pdf_export(view, plain, plan, &pdf);
    pdf_s += seconds_since(start);
    if (!ok) {
      state.SkipWithError("an export failed");
      break;
    }
    benchmark::DoNotOptimize(pdf.data());
  }
  offscreen::unload();
  const double n = double(state.iterations());
  // Seconds summed over n iterations become milliseconds for one: 0.5 s over 20 iterations gives
  // 25 ms.
  state.counters["png_ms"] = png_s / n * 1e3;
  state.counters["alpha_png_ms"] = alpha_s / n * 1e3;
  state.counters["pdf_ms"] = pdf_s / n * 1e3;
  // The ratios divide the sums directly, as the iteration count would cancel out.
  state.counters["alpha/png"] = alpha_s / png_s;
  state.counters["pdf/png"] = pdf_s / png_s;
  state.counters["png_KB"] = double(png.size()) / 1024;
  state.counters["alpha_KB"] = double(alpha.size()) / 1024;
  state.counters["pdf_KB"] = double(pdf.size()) / 1024;
  state.SetLabel(name + " 1920 wide, line width " + std::to_string(state.range(1)));
}
// Four samples by two line widths make eight runs; the first list holds indexes into kSamples and
// must stay within it.
BENCHMARK(BM_ExportFormats)
    ->ArgNames({"sample", "t_lin"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 7}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
