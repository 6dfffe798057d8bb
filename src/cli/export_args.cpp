// The shared view and export options: their rows, their values checked, the colours by name.
#include "cli/export_args.h"

#include <cstring>

namespace {

// Numbers have always been read with at most six characters.
constexpr int kDigits = 6;

// The colours a --background may name, as the basic colours of the web.
struct ColourName {
  const char* name;
  COLORREF colour;
};
constexpr ColourName kColourNames[] = {
    {"black", RGB(0, 0, 0)},      {"white", RGB(255, 255, 255)},  {"grey", RGB(128, 128, 128)},
    {"gray", RGB(128, 128, 128)}, {"silver", RGB(192, 192, 192)}, {"red", RGB(255, 0, 0)},
    {"maroon", RGB(128, 0, 0)},   {"yellow", RGB(255, 255, 0)},   {"olive", RGB(128, 128, 0)},
    {"lime", RGB(0, 255, 0)},     {"green", RGB(0, 128, 0)},      {"aqua", RGB(0, 255, 255)},
    {"cyan", RGB(0, 255, 255)},   {"teal", RGB(0, 128, 128)},     {"blue", RGB(0, 0, 255)},
    {"navy", RGB(0, 0, 128)},     {"fuchsia", RGB(255, 0, 255)},  {"magenta", RGB(255, 0, 255)},
    {"purple", RGB(128, 0, 128)}, {"orange", RGB(255, 165, 0)},
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void add_export_rows(std::vector<Option>& rows, ExportArgs* a, WindowSize window) {
  // The words of --format come from the table of formats.
  static const std::string formats_needed = std::string("needs ") + output_format_choices();
  static const std::string formats_wanted = std::string("wants ") + output_format_choices();
  const Option shared[] = {
      {nullptr, "--format", opt::word(&a->format_word, output_format_words()),
       formats_needed.c_str(), formats_wanted.c_str()},
      {"-W", "--width", opt::number(&a->image.width, 1, offscreen::kLargestExportSide, kDigits),
       "needs a number of pixels", "wants a width of 1..8192 pixels"},
      {"-H", "--height", opt::number(&a->image.height, 1, offscreen::kLargestExportSide, kDigits),
       "needs a number of pixels", "wants a height of 1..8192 pixels"},
      {nullptr, "--background", opt::nonempty(&a->background), "needs none or a colour"},
      {nullptr, "--aspect", opt::pair(&a->view.aspect_x, &a->view.aspect_y, ':', 1, 32767, kDigits),
       "needs X:Y", "wants X:Y, each 1..32767"},
      {nullptr, "--line-width", opt::number(&a->view.t_lin, 1, 200, kDigits), "needs a number",
       "wants a line width of 1..200"},
      {nullptr, "--propor", opt::flag(&a->propor)},
      {nullptr, "--invers", opt::flag(&a->invers)},
      {nullptr, "--raster", opt::flag(&a->view.raster)},
      {nullptr, "--preset", opt::flag(&a->view.preset)},
  };
  rows.insert(rows.end(), std::begin(shared), std::end(shared));
  if (window == WindowSize::taken)
    rows.push_back({nullptr, "--size",
                    opt::pair(&a->window_width, &a->window_height, 'x', 1,
                              offscreen::kLargestExportSide, kDigits),
                    "needs WxH", "wants WxH, each 1..8192"});
}

bool finish_export_args(ExportArgs* a, std::string* error) {
  if (a->window_width) {
    if (a->image.width || a->image.height) {
      *error =
          "--size (the window's client area) and --width/--height (the image) do not go "
          "together";
      return false;
    }
    a->view.width = a->window_width;
    a->view.height = a->window_height;
  }
  if (a->propor) a->view.propor = 1;
  if (a->invers) a->view.invers = 1;
  if (a->background) {
    if (!std::strcmp(a->background, "none")) {
      a->image.background = offscreen::Background::none;
    } else if (read_colour(a->background, &a->image.colour)) {
      a->image.background = offscreen::Background::colour;
    } else {
      *error = std::string("--background wants none, #rrggbb or a colour name (") + colour_names() +
               "): '" + a->background + "'";
      return false;
    }
  }
  offscreen::ExportPlan plan;
  std::string why;
  if (!offscreen::plan_export(a->view, a->image, &plan, &why)) {
    *error = why;
    return false;
  }
  return true;
}

bool any_export_args(const ExportArgs& a) {
  const offscreen::ViewOptions v0;
  const offscreen::ViewOptions& v = a.view;
  return a.format_word || a.background || a.propor || a.invers || a.image.width || a.image.height ||
         a.window_width || v.aspect_x != v0.aspect_x || v.aspect_y != v0.aspect_y ||
         v.t_lin != v0.t_lin || v.raster || v.preset;
}

bool read_colour(const char* text, COLORREF* colour) {
  if (text[0] == '#') {
    if (std::strlen(text) != 7) return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = hex_digit(text[1 + i])) < 0) return false;
    *colour = RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    return true;
  }
  for (const ColourName& c : kColourNames)
    if (!std::strcmp(text, c.name)) {
      *colour = c.colour;
      return true;
    }
  return false;
}

std::string colour_names() {
  std::string names;
  for (const ColourName& c : kColourNames) {
    if (!names.empty()) names += ", ";
    names += c.name;
  }
  return names;
}
