// Export: a picture painted by the same routine as every paint, onto an image of a size
// asked for in pixels, the picture area alone without the window's margins, its background
// kept, left transparent or given another colour. Export chooses only the surface and what
// is kept of it; what is painted on it is the viewer's paint.
#pragma once
#include <string>

#include "offscreen/offscreen.h"

namespace offscreen {

constexpr int kLargestExportSide = 8192;  // the longest side of an image, in pixels

enum class Background {
  as_painted,  // the picture's own background (colour 0), as the viewer shows it
  none,        // colour 0 left transparent
  colour,      // colour 0 replaced by ExportOptions::colour
};

struct ExportOptions {
  // The image's size in pixels; 0: not given. With one of them the other follows the
  // picture area's proportions (the 4:3 rule for the display aspect of the view); with both
  // the picture area is fitted inside and centred, the rest in the background. With neither
  // the image is the view's client area, the window's margins included.
  int width = 0, height = 0;
  // width x height is a box: the image is the picture area alone, as large as fits in it
  // (a thumbnail).
  bool fit_in_box = false;
  Background background = Background::as_painted;
  COLORREF colour = 0;  // with Background::colour
  // A deadline for the paint, in milliseconds; 0: none. Past it the surfaces get no more
  // drawing calls and Exported::expired is set.
  int paint_ms = 0;
};

// How an export is painted: the client area that the paint fills and the image kept of it.
struct ExportPlan {
  int client_width = 0, client_height = 0;
  bool area_only = false;     // the image is the picture area of the paint, else the client
  int width = 0, height = 0;  // the image
};

// The plan for the view and options; false with *error (saying which side and its limits)
// when a side of the image falls outside 1..kLargestExportSide.
bool plan_export(const ViewOptions& view, const ExportOptions& options, ExportPlan* plan,
                 std::string* error);

struct Exported {
  Area area;                 // the picture area within the image
  COLORREF background = 0;   // colour 0 of the paint, as painted
  bool transparent = false;  // the framebuffer's pixels of `background` are to be transparent
  bool expired = false;      // the deadline passed: the surfaces hold part of the paint
};

// Sets the view (with the picture area of 4:3 proportions when the image has a size of its
// own), paints once into the targets as the plan says and gives what the image holds. The
// targets' framebuffer and drawings are made of the plan's client size and are erased first
// (in the background the options choose); after the paint each holds the plan's image (the
// framebuffer cut down to it, the drawings keeping that part). The other devices (a trace)
// get the drawing calls as the program makes them.
Exported paint_export(const ViewOptions& view, const ExportOptions& options, const ExportPlan& plan,
                      const Targets& targets);

// The loaded picture's own texts for an image's metadata, UTF-8: its name and the name of
// the program that made it. Both are empty for the old header form, which has no names.
struct PictureTexts {
  std::string name, program;
};
PictureTexts picture_texts();

}  // namespace offscreen
