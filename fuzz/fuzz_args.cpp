// The arguments of rorezivi-cli render, and the option reader under every command: any
// words at all give either a request within the limits the tool promises or a fault to tell,
// never anything between.
//
// Input: the arguments, each ended by a zero byte (the last one may run to the end).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/render_args.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// An argument from the list or the rest of one after an option in the same word
// ("--size=640x480", "-j4"), by pointer, or false when it is none of them.
bool is_argument(const char* p, const std::vector<char*>& argv) {
  for (char* a : argv)
    if (p >= a && p <= a + std::strlen(a)) return true;
  return false;
}

const char* const kWords[] = {"png", "svg", nullptr};

// The same words through a table with a row of every kind.
void read_table(std::vector<char*>& argv) {
  bool on = false;
  int n = 0, a = 0, b = 0, k = 0, m = 0;
  const char *t = nullptr, *p = nullptr, *w = nullptr;
  const Option options[] = {
      {"-q", "--quiet", opt::flag(&on)},
      {"-j", "--jobs", opt::number(&n, 1, 1024), "wants a number"},
      {nullptr, "--size", opt::pair(&a, &b, 'x', 1, 8192, 6), "needs WxH", "wants WxH"},
      {"-o", nullptr, opt::path(&p), "needs a file name", nullptr, "-o is needed"},
      {"-t", "--text", opt::text(&t), nullptr},
      {nullptr, "--format", opt::word(&w, kWords), "needs png or svg"},
      {nullptr, "--shard", opt::share(&k, &m, 1000), "needs K/N"},
  };
  std::vector<const char*> operands;
  Refusal refusal;
  const Reading r =
      read_options({.name = "fuzz", .options = options, .most = 2, .extra = "two at most"},
                   int(argv.size()), argv.data(), operands, refusal);
  if (r == Reading::refused) {
    require(!refusal.text.empty());
    return;
  }
  if (r == Reading::help) return;
  require(operands.size() >= 1 && operands.size() <= 2);
  for (const char* o : operands) require(is_argument(o, argv));
  require(p != nullptr && is_argument(p, argv) && *p != 0);
  require(t == nullptr || is_argument(t, argv));
  require(n == 0 || (n >= 1 && n <= 1024));
  require((a == 0 && b == 0) || (a >= 1 && a <= 8192 && b >= 1 && b <= 8192));
  require(w == nullptr || !std::strcmp(w, "png") || !std::strcmp(w, "svg"));
  require((k == 0 && m == 0) || (k >= 1 && k <= m && m <= 1000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> words(data, data + size);
  words.push_back(0);
  std::vector<char*> argv;
  for (size_t at = 0; at < size && argv.size() < 64;) {
    argv.push_back(&words[at]);
    at += std::strlen(&words[at]) + 1;
  }
  read_table(argv);
  RenderArgs args;
  std::string error;
  const bool ok = parse_render_args(int(argv.size()), argv.data(), &args, &error);
  if (!ok) {
    require(!error.empty());
    require(error.find('\n') == std::string::npos || std::memchr(data, '\n', size));
    return 0;
  }
  if (args.help) return 0;
  const offscreen::ViewOptions& v = args.view;
  require(!args.inputs.empty());
  for (const char* input : args.inputs) require(is_argument(input, argv));
  require(args.out == nullptr || (is_argument(args.out, argv) && *args.out != 0));
  require(args.outdir == nullptr || (is_argument(args.outdir, argv) && *args.outdir != 0));
  if (args.outdir) {
    // A folder of outputs: never with -o or --trace, never from standard input.
    require(args.out == nullptr && !args.trace);
    for (const char* input : args.inputs) require(std::strcmp(input, "-") != 0);
  } else if (args.inputs.size() > 1) {
    // Several pictures without a folder: one PDF of a page each, never with a trace.
    require(args.catalogue && args.out && args.format == ImageFormat::pdf && !args.trace);
  } else {
    require(!args.catalogue);
  }
  require(args.format_word == nullptr || output_format_named(args.format_word) != nullptr);
  require(args.format == ImageFormat::png || args.format == ImageFormat::svg ||
          args.format == ImageFormat::pdf);
  require(args.shard.k >= 1 && args.shard.k <= args.shard.n);
  if (!args.outdir) require(!args.update && args.shard.n == 1);
  // An image of its own size is never given with a client area, and whatever follows from
  // it fits the limits.
  const offscreen::ExportOptions& image = args.image;
  require(image.width >= 0 && image.width <= offscreen::kLargestExportSide);
  require(image.height >= 0 && image.height <= offscreen::kLargestExportSide);
  offscreen::ExportPlan plan;
  require(offscreen::plan_export(v, image, &plan, nullptr));
  require(plan.width >= 1 && plan.width <= offscreen::kLargestExportSide && plan.height >= 1 &&
          plan.height <= offscreen::kLargestExportSide);
  require(args.workers >= 0 && args.workers <= 1024);
  require(v.width >= 1 && v.width <= kLargestSide && v.height >= 1 && v.height <= kLargestSide);
  require(v.aspect_x >= 1 && v.aspect_x <= 32767 && v.aspect_y >= 1 && v.aspect_y <= 32767);
  require(v.t_lin >= 1 && v.t_lin <= 200);
  require((v.propor == 0 || v.propor == 1) && (v.invers == 0 || v.invers == 1));
  return 0;
}
