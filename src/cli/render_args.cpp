// Reads the arguments of rorezivi-cli render by its table of options, then checks that they
// go together.
#include "cli/render_args.h"

#include <cctype>
#include <cstring>

#include "cli/batch_run.h"
#include "cli/options.h"

namespace {

// Render has always read its numbers with at most six characters.
constexpr int kDigits = 6;

const char* const kFormats[] = {"png", "svg", nullptr};

}  // namespace

bool names_svg(const char* path) {
  const size_t n = std::strlen(path);
  if (n < 4) return false;
  const char* ext = path + n - 4;
  return ext[0] == '.' && std::tolower((unsigned char)ext[1]) == 's' &&
         std::tolower((unsigned char)ext[2]) == 'v' && std::tolower((unsigned char)ext[3]) == 'g';
}

bool parse_render_args(int argc, char** argv, RenderArgs* args, std::string* error) {
  RenderArgs r;
  offscreen::ViewOptions& view = r.view;
  bool propor = false, invers = false;
  const Option options[] = {
      // short  long        value                                           said when missing
      {"-o", nullptr, opt::path(&r.out), "needs a file name"},
      {"-d", nullptr, opt::path(&r.outdir), "needs a folder name"},
      jobs_option(&r.workers),
      {nullptr, "--format", opt::word(&r.format, kFormats), "needs png or svg", "wants png or svg"},
      {nullptr, "--size", opt::pair(&view.width, &view.height, 'x', 1, kLargestSide, kDigits),
       "needs WxH", "wants WxH, each 1..8192"},
      {nullptr, "--aspect", opt::pair(&view.aspect_x, &view.aspect_y, ':', 1, 32767, kDigits),
       "needs X:Y", "wants X:Y, each 1..32767"},
      {nullptr, "--width", opt::number(&view.t_lin, 1, 200, kDigits), "needs a number",
       "wants a line width of 1..200"},
      {nullptr, "--propor", opt::flag(&propor)},
      {nullptr, "--invers", opt::flag(&invers)},
      {nullptr, "--raster", opt::flag(&view.raster)},
      {nullptr, "--preset", opt::flag(&view.preset)},
      {nullptr, "--trace", opt::flag(&r.trace)},
  };
  const Command command{.name = "render",
                        .options = options,
                        .voice = Voice::try_help,
                        .double_dash = false,
                        .none = "no picture file named"};
  Refusal refusal;
  switch (read_options(command, argc, argv, r.inputs, refusal)) {
    case Reading::go_on: break;
    case Reading::help:
      *args = RenderArgs{};
      args->help = true;
      return true;
    case Reading::refused: *error = refusal.text; return false;
  }
  if (propor) view.propor = 1;
  if (invers) view.invers = 1;
  auto refuse = [&](const char* what, const char* value = nullptr) {
    *error = what;
    if (value) *error += std::string(": '") + value + "'";
    return false;
  };
  if (r.outdir) {
    if (r.out) return refuse("-o and -d do not go together");
    if (r.trace) return refuse("--trace goes with one picture, not with -d");
    for (const char* name : r.inputs)
      if (!std::strcmp(name, "-"))
        return refuse("standard input has no name to write it under; use -o with it");
  } else if (r.inputs.size() > 1) {
    return refuse("several pictures are written into a folder: give -d OUTDIR; extra", r.inputs[1]);
  }
  *args = r;
  return true;
}
