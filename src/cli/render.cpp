// rorezivi-cli render: paints a picture as the viewer shows it and writes it as PNG or SVG.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/picture_file.h"
#include "platform/gdi.h"
#include "platform/png.h"
#include "platform/svg.h"
#include "platform/trace.h"

namespace {

// Bounds both sides in --size and is printed by the usage text. The refusal message for --size
// spells the number out, so it has to be changed along with this.
constexpr int kLargestSide = 8192;

enum class Format { png, svg };

void usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli render FILE -o OUT.png|OUT.svg [options]\n"
               "       rorezivi-cli render FILE --trace [options]\n"
               "\n"
               "Paints FILE (\"-\" for standard input) as the viewer shows it in a client area\n"
               "of the given size: grey window background, then the picture.\n"
               "\n"
               "options:\n"
               "  -o OUT          write the client area to OUT: an SVG drawing when OUT ends in\n"
               "                  .svg (any case), else a PNG image\n"
               "  --format F      png or svg: the output format, whatever OUT ends in\n"
               "  --size WxH      client area in pixels, 1..%d each (default 640x480)\n"
               "  --aspect X:Y    the display's pixel aspect ASPECTX:ASPECTY, 1..32767 (default 1:1)\n"
               "  --propor        picture area of 4:3 proportions, centred\n"
               "  --invers        inverse palette on white\n"
               "  --width N       line width in pixels, 1..200 (default 1)\n"
               "  --raster        characters in the raster font, as the raster-font menu item gives\n"
               "                  them with the picture shown (only where the raster font is allowed)\n"
               "  --preset        the presentation preset (F11) after a first paint; overrides the\n"
               "                  other view options\n"
               "  --trace         print the drawing calls of the (last) paint to standard output\n"
               "  --help          show this text\n"
               "\n"
               "exit status: 0 painted, 1 not a valid ZO picture, 2 bad arguments or unreadable file\n",
               kLargestSide);
}

// Returns the exit status so that a caller can report and leave in one statement. A null value
// means there is no argument to quote.
int bad_usage(const char* what, const char* value) {
  if (value)
    std::fprintf(stderr, "rorezivi-cli render: %s: '%s'\n", what, value);
  else
    std::fprintf(stderr, "rorezivi-cli render: %s\n", what);
  std::fprintf(stderr, "Try 'rorezivi-cli render --help'.\n");
  return kExitUsage;
}

// A decimal number lo..hi that fills the whole of [s, end); false otherwise.
bool parse_number(const char* s, const char* end, int lo, int hi, int* out) {
  // At most six characters are taken, so v stays within 999999 and cannot overflow an int. Leading
  // zeros count towards the six, and an empty range is refused.
  if (s == end || end - s > 6) return false;
  int v = 0;
  for (const char* p = s; p != end; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
  }
  // The range is checked before the store, so a refused number leaves *out as it was.
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "AsepB": two numbers separated by one separator character.
bool parse_pair(const char* s, char sep, int lo, int hi, int* a, int* b) {
  // The split is at the first separator. For "640x480x2" the second part is "480x2", which
  // parse_number refuses at its 'x'; "640x" fails because the second part is empty.
  const char* mid = std::strchr(s, sep);
  if (!mid) return false;
  // *a may already be set when the second number is refused, so after false the pair must not be
  // used; cli_render returns at once in that case.
  return parse_number(s, mid, lo, hi, a) && parse_number(mid + 1, mid + std::strlen(mid), lo, hi, b);
}

// ".svg" in any case at the end of the name.
bool names_svg(const char* path) {
  const size_t n = std::strlen(path);
  // Without this, ext would point before the start of a short name. A name that is just ".svg"
  // passes.
  if (n < 4) return false;
  const char* ext = path + n - 4;
  // tolower is defined only for unsigned char values and EOF, so a plain char with a negative
  // value must be cast first.
  return ext[0] == '.' && std::tolower((unsigned char)ext[1]) == 's' &&
         std::tolower((unsigned char)ext[2]) == 'v' && std::tolower((unsigned char)ext[3]) == 'g';
}

}  // namespace

int cli_render(int argc, char** argv) {
  offscreen::ViewOptions view;
  const char* file = nullptr;
  const char* out = nullptr;
  bool trace = false;
  const char* format = nullptr;

  // Starts at 0: argv here begins with the first argument after the command word, not with a
  // program name.
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the next argument as the option's value and moves i past it, whatever it looks like:
    // in "-o --trace" the output file is named "--trace". When an option is repeated, the last
    // value stays.
    auto value = [&](const char** v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      // Help ends the run at once, so later arguments are not looked at, but a mistake standing
      // before it has already been reported.
      usage(stdout);
      return kExitOk;
    } else if (!std::strcmp(a, "-o")) {
      if (!value(&v) || !*v) return bad_usage("-o needs a file name", nullptr);
      out = v;
    } else if (!std::strcmp(a, "--format")) {
      if (!value(&v)) return bad_usage("--format needs png or svg", nullptr);
      if (std::strcmp(v, "png") && std::strcmp(v, "svg"))
        return bad_usage("--format wants png or svg", v);
      format = v;
    } else if (!std::strcmp(a, "--size")) {
      if (!value(&v)) return bad_usage("--size needs WxH", nullptr);
      // The numbers go straight into the view: "800x600" sets width 800 and height 600. Without
      // the option, the defaults of ViewOptions stay.
      if (!parse_pair(v, 'x', 1, kLargestSide, &view.width, &view.height))
        return bad_usage("--size wants WxH, each 1..8192", v);
    } else if (!std::strcmp(a, "--aspect")) {
      if (!value(&v)) return bad_usage("--aspect needs X:Y", nullptr);
      if (!parse_pair(v, ':', 1, 32767, &view.aspect_x, &view.aspect_y))
        return bad_usage("--aspect wants X:Y, each 1..32767", v);
    } else if (!std::strcmp(a, "--width")) {
      if (!value(&v)) return bad_usage("--width needs a number", nullptr);
      if (!parse_number(v, v + std::strlen(v), 1, 200, &view.t_lin))
        return bad_usage("--width wants a line width of 1..200", v);
    } else if (!std::strcmp(a, "--propor")) {
      view.propor = 1;
    } else if (!std::strcmp(a, "--invers")) {
      view.invers = 1;
    } else if (!std::strcmp(a, "--raster")) {
      view.raster = true;
    } else if (!std::strcmp(a, "--preset")) {
      view.preset = true;
    } else if (!std::strcmp(a, "--trace")) {
      trace = true;
    } else if (a[0] == '-' && a[1] != 0) {
      // A lone "-" does not match here and falls through to become the picture file, meaning
      // standard input.
      return bad_usage("unknown option", a);
    } else if (!file) {
      file = a;
    } else {
      return bad_usage("only one picture file is painted at a time; extra", a);
    }
  }
  if (!file) return bad_usage("no picture file named", nullptr);
  // -o and --trace may be given together, but at least one is needed, or the paint would leave no
  // result.
  if (!out && !trace)
    return bad_usage("nothing to do: give -o OUT.png, -o OUT.svg or --trace", nullptr);
  if (format && !out) return bad_usage("--format goes with -o", nullptr);
  // --format wins over the name: "-o a.svg --format png" writes a PNG. With --trace alone the kind
  // is png but goes unused, since want_svg also requires out.
  const Format kind = format ? (!std::strcmp(format, "svg") ? Format::svg : Format::png)
                             : (out && names_svg(out) ? Format::svg : Format::png);

  std::string message;
  // Loading comes before painting, and both failures leave here, so no output file is touched for
  // a bad picture. An unreadable file and an invalid picture give different exit statuses.
  switch (load_picture_file(file, message)) {
    case offscreen::Load::unreadable:
      std::fprintf(stderr, "%s: %s\n", file, message.c_str());
      return kExitUsage;
    case offscreen::Load::invalid:
      // The same line as check prints for the file.
      std::printf("%s: %s\n", file, message.c_str());
      return kExitInvalid;
    case offscreen::Load::loaded:
      break;
  }

  // The framebuffer is painted in every case, even when only an SVG or a trace is wanted; the
  // other devices are added beside it.
  gdi::Framebuffer fb(view.width, view.height);
  gdi::SvgDevice svg(view.width, view.height);
  gdi::TraceDevice calls;
  const bool want_svg = out && kind == Format::svg;
  // targets holds pointers to fb, svg and calls, so these must outlive the paint. The SVG pointer
  // stays null unless an SVG is to be written.
  offscreen::Targets targets{&fb, want_svg ? &svg : nullptr, {}};
  if (trace) targets.devices.push_back(&calls);
  offscreen::paint(view, targets);
  // The trace is printed before the image is written, so it is already out if that write fails.
  // fwrite takes the length from the text itself.
  if (trace) std::fwrite(calls.text().data(), 1, calls.text().size(), stdout);
  if (out) {
    std::string error;
    const bool written =
        want_svg ? gdi::write_svg(svg, out, &error) : gdi::write_png(fb, out, &error);
    // A failed write shares its exit status with bad arguments, not with an invalid picture.
    if (!written) {
      std::fprintf(stderr, "rorezivi-cli render: %s\n", error.c_str());  // names the file
      return kExitUsage;
    }
  }
  return kExitOk;
}
