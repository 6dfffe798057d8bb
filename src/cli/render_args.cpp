#include "cli/render_args.h"

#include <cctype>
#include <cstring>

#include "cli/batch_run.h"

namespace {

// A decimal number lo..hi that fills the whole of [s, end); false otherwise.
bool parse_number(const char* s, const char* end, int lo, int hi, int* out) {
  if (s == end || end - s > 6) return false;
  int v = 0;
  for (const char* p = s; p != end; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "AsepB": two numbers separated by one separator character.
bool parse_pair(const char* s, char sep, int lo, int hi, int* a, int* b) {
  const char* mid = std::strchr(s, sep);
  if (!mid) return false;
  return parse_number(s, mid, lo, hi, a) &&
         parse_number(mid + 1, mid + std::strlen(mid), lo, hi, b);
}

bool refuse(std::string* error, const char* what, const char* value = nullptr) {
  *error = what;
  if (value) *error += std::string(": '") + value + "'";
  return false;
}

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
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char** v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      *args = RenderArgs{};
      args->help = true;
      return true;
    } else if (!std::strcmp(a, "-o")) {
      if (!value(&v) || !*v) return refuse(error, "-o needs a file name");
      r.out = v;
    } else if (!std::strcmp(a, "-d")) {
      if (!value(&v) || !*v) return refuse(error, "-d needs a folder name");
      r.outdir = v;
    } else if (!std::strcmp(a, "-j") || !std::strcmp(a, "--jobs")) {
      if (!value(&v) || !parse_workers(v, &r.workers))
        return refuse(error, "-j wants a number of processes, 1..1024", v);
    } else if (!std::strcmp(a, "--format")) {
      if (!value(&v)) return refuse(error, "--format needs png or svg");
      if (std::strcmp(v, "png") != 0 && std::strcmp(v, "svg") != 0)
        return refuse(error, "--format wants png or svg", v);
      r.format = v;
    } else if (!std::strcmp(a, "--size")) {
      if (!value(&v)) return refuse(error, "--size needs WxH");
      if (!parse_pair(v, 'x', 1, kLargestSide, &view.width, &view.height))
        return refuse(error, "--size wants WxH, each 1..8192", v);
    } else if (!std::strcmp(a, "--aspect")) {
      if (!value(&v)) return refuse(error, "--aspect needs X:Y");
      if (!parse_pair(v, ':', 1, 32767, &view.aspect_x, &view.aspect_y))
        return refuse(error, "--aspect wants X:Y, each 1..32767", v);
    } else if (!std::strcmp(a, "--width")) {
      if (!value(&v)) return refuse(error, "--width needs a number");
      if (!parse_number(v, v + std::strlen(v), 1, 200, &view.t_lin))
        return refuse(error, "--width wants a line width of 1..200", v);
    } else if (!std::strcmp(a, "--propor")) {
      view.propor = 1;
    } else if (!std::strcmp(a, "--invers")) {
      view.invers = 1;
    } else if (!std::strcmp(a, "--raster")) {
      view.raster = true;
    } else if (!std::strcmp(a, "--preset")) {
      view.preset = true;
    } else if (!std::strcmp(a, "--trace")) {
      r.trace = true;
    } else if (a[0] == '-' && a[1] != 0) {
      return refuse(error, "unknown option", a);
    } else {
      r.inputs.push_back(a);
    }
  }
  if (r.inputs.empty()) return refuse(error, "no picture file named");
  if (r.outdir) {
    if (r.out) return refuse(error, "-o and -d do not go together");
    if (r.trace) return refuse(error, "--trace goes with one picture, not with -d");
    for (const char* name : r.inputs)
      if (!std::strcmp(name, "-"))
        return refuse(error, "standard input has no name to write it under; use -o with it");
  } else if (r.inputs.size() > 1) {
    return refuse(error, "several pictures are written into a folder: give -d OUTDIR; extra",
                  r.inputs[1]);
  }
  *args = r;
  return true;
}
