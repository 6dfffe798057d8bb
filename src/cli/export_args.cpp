// The shared view and export options: their rows, their values checked, the colours by name.
#include "cli/export_args.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "cli/css_colours.h"
#include "cli/messages.h"
#include "cli/suggest.h"
#include "platform/catalogue.h"

namespace {

// Numbers have always been read with at most six characters.
constexpr int kDigits = 6;

// "; did you mean chartreuse?" for a name near a CSS colour's.
std::string colour_hint(const char* typed) {
  // The list holds pointers into the colour table and is needed only for this one call.
  std::vector<const char*> names;
  for (size_t i = 0; i < css_colour_count(); ++i) names.push_back(css_colour_name(i));
  return did_you_mean(typed, names);
}

}  // namespace

// Appends rows that write straight into *a, so that object must stay in place until the arguments
// have been read. finish_export_args has to be called afterwards to check the values and carry
// them into the view and the image.
void add_export_rows(std::vector<Option>& rows, ExportArgs* a, WindowSize window) {
  // The words of --format come from the table of formats.
  static const std::string formats_needed =
      printed(catalogue::text("needs %s"), output_format_choices());
  // Static, like the string before it, because the rows keep bare c_str() pointers that are used
  // after this function has returned. Each is built once, in the language in force at the first
  // call.
  static const std::string formats_wanted =
      printed(catalogue::text("wants %s"), output_format_choices());
  const Option shared[] = {
      {nullptr, "--format", opt::word(&a->format_word, output_format_words()),
       formats_needed.c_str(), formats_wanted.c_str()},
      {"-W", "--width", opt::number(&a->image.width, 1, offscreen::kLargestExportSide, kDigits),
       to_translate("needs a number of pixels"), to_translate("wants a width of 1..8192 pixels")},
      {"-H", "--height", opt::number(&a->image.height, 1, offscreen::kLargestExportSide, kDigits),
       to_translate("needs a number of pixels"), to_translate("wants a height of 1..8192 pixels")},
      {nullptr, "--background", opt::nonempty(&a->background),
       to_translate("needs none or a colour")},
      {nullptr, "--aspect", opt::pair(&a->view.aspect_x, &a->view.aspect_y, ':', 1, 32767, kDigits),
       to_translate("needs X:Y"), to_translate("wants X:Y, each 1..32767")},
      {nullptr, "--line-width", opt::number(&a->view.t_lin, 1, 200, kDigits),
       to_translate("needs a number"), to_translate("wants a line width of 1..200")},
      {nullptr, "--propor", opt::flag(&a->propor)},
      {nullptr, "--invers", opt::flag(&a->invers)},
      {nullptr, "--raster", opt::flag(&a->view.raster)},
      {nullptr, "--preset", opt::flag(&a->view.preset)},
  };
  rows.insert(rows.end(), std::begin(shared), std::end(shared));
  // Optional because a command may use --size for something else, as thumbnail does.
  if (window == WindowSize::taken)
    rows.push_back({nullptr, "--size",
                    opt::pair(&a->window_width, &a->window_height, 'x', 1,
                              offscreen::kLargestExportSide, kDigits),
                    to_translate("needs WxH"), to_translate("wants WxH, each 1..8192")});
}

bool finish_export_args(ExportArgs* a, std::string* error) {
  // Zero means not given, since the row accepts nothing below 1. Both sides are set by the same
  // option, so testing the width is enough.
  if (a->window_width) {
    if (a->image.width || a->image.height) {
      *error = catalogue::text(
          "--size (the window's client area) and --width/--height (the image) do not go "
          "together");
      return false;
    }
    a->view.width = a->window_width;
    a->view.height = a->window_height;
  }
  // Set only when the flag was given; otherwise the view keeps its own default.
  if (a->propor) a->view.propor = 1;
  if (a->invers) a->view.invers = 1;
  if (a->background) {
    // "transparent" is CSS's word for none.
    if (!strcasecmp(a->background, "none") || !strcasecmp(a->background, "transparent")) {
      a->image.background = offscreen::Background::none;
    } else if (read_css_colour(a->background, &a->image.colour)) {
      a->image.background = offscreen::Background::colour;
    } else {
      *error = printed(catalogue::text("--background wants none (or transparent), #rgb, #rrggbb, "
                                       "rgb(R, G, B) or a CSS colour name: '%s'%s"),
                       a->background, colour_hint(a->background).c_str());
      return false;
    }
  }
  // The plan itself is thrown away. Making it here shows whether the options can work together, so
  // an impossible combination is refused before any picture is read.
  offscreen::ExportPlan plan;
  std::string why;
  if (!offscreen::plan_export(a->view, a->image, &plan, &why)) {
    *error = why;
    return false;
  }
  return true;
}

// Compares with a fresh ViewOptions, so giving the default line width or aspect explicitly does
// not count as an option. The view's width and height are not compared: window_width stands for
// them, which makes the answer the same before and after finish_export_args.
bool any_export_args(const ExportArgs& a) {
  const offscreen::ViewOptions v0;
  const offscreen::ViewOptions& v = a.view;
  return a.format_word || a.background || a.propor || a.invers || a.image.width || a.image.height ||
         a.window_width || v.aspect_x != v0.aspect_x || v.aspect_y != v0.aspect_y ||
         v.t_lin != v0.t_lin || v.raster || v.preset;
}
