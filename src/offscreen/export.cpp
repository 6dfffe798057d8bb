// Export: plans the client area and the image kept of it, paints through the paint handler
// with the chosen background, and cuts the surfaces down to the image.
#include "offscreen/export.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "offscreen/deadline.h"
#include "picture/picture.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/gdi/colour_filter.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"
#include "shell/radez.h"
#include "shell/settings.h"

namespace offscreen {
namespace {

bool side_fits(int64_t v) { return v >= 1 && v <= kLargestExportSide; }

// The refusal in the chosen catalogue's language (the source's English where a program
// chose none), for the tool, which tells it as it stands.
bool refuse(std::string* error, bool width, int64_t v) {
  if (error) {
    char text[200];
    std::snprintf(text, sizeof text,
                  width
                      ? catalogue::text("the image's width would be %lld pixels; it must be 1..%d")
                      : catalogue::text("the image's height would be %lld pixels; it must be "
                                        "1..%d"),
                  static_cast<long long>(v), kLargestExportSide);
    *error = text;
  }
  return false;
}

// The height of the picture area that is `width` wide: the program's own 4:3 rule for a
// display of aspx:aspy, (width x aspx x 3) / (aspy x 4).
int64_t height_for(int64_t width, const ViewOptions& v) {
  return width * v.aspect_x * 3 / (int64_t(v.aspect_y) * 4);
}
// The width of the picture area that is `height` high: (height x 4 x aspy) / (3 x aspx).
int64_t width_for(int64_t height, const ViewOptions& v) {
  return height * 4 * v.aspect_y / (3 * int64_t(v.aspect_x));
}

// Fixed at the height: a client a few columns wider than the picture area, so that the
// program takes the area's full height (its height at full width is above the client's) and
// centres it, and the area can be cut out. `extra` columns are enough for that: the area at
// full width grows by 3 x aspx / (4 x aspy) rows a column.
void plan_for_height(int64_t height, const ViewOptions& v, ExportPlan* p) {
  const int64_t width = width_for(height, v);
  const int64_t extra = 4 * int64_t(v.aspect_y) / (3 * int64_t(v.aspect_x)) + 2;
  *p = ExportPlan{int(width + extra), int(height), true, int(width), int(height)};
}

// A name held in code page 1251 as UTF-8 text for metadata: control characters left out,
// blanks at either end dropped.
std::string metadata_text(const char* held) {
  std::string kept;
  for (const char* p = held; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) kept += *p;
  const size_t first = kept.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
  return cp::cp1251_to_utf8(kept);
}

COLORREF background_of_paint() { return invers ? RGB(255, 255, 255) : RGB(0, 0, 0); }

}  // namespace

bool plan_export(const ViewOptions& view, const ExportOptions& o, ExportPlan* plan,
                 std::string* error) {
  ExportPlan p;
  if (o.width == 0 && o.height == 0) {
    p = ExportPlan{view.width, view.height, false, view.width, view.height};
  } else if (o.width != 0 && o.height != 0 && !o.fit_in_box) {
    p = ExportPlan{o.width, o.height, false, o.width, o.height};
  } else if (o.width != 0 && (o.height == 0 || height_for(o.width, view) <= o.height)) {
    // Fixed at the width (in a box: the area at full width fits in its height).
    const int64_t height = height_for(o.width, view);
    if (!side_fits(height)) return refuse(error, false, height);
    p = ExportPlan{o.width, int(height), true, o.width, int(height)};
  } else {
    if (!side_fits(width_for(o.height, view)))
      return refuse(error, true, width_for(o.height, view));
    plan_for_height(o.height, view, &p);
  }
  if (!side_fits(p.width)) return refuse(error, true, p.width);
  if (!side_fits(p.height)) return refuse(error, false, p.height);
  *plan = p;
  return true;
}

Exported paint_export(const ViewOptions& view, const ExportOptions& o, const ExportPlan& plan,
                      const Targets& targets) {
  ViewOptions v = view;
  v.width = plan.client_width;
  v.height = plan.client_height;
  const bool sized = o.width != 0 || o.height != 0;
  if (sized) v.propor = 1;
  set_view(v);

  Exported result;
  result.background = background_of_paint();
  result.transparent = o.background == Background::none;
  // An image of its own size has no window around it: what the picture area leaves is
  // background. The client area of the window keeps the window class's brush.
  COLORREF erase = result.background;
  if (!sized) {
    gdi::Brush brush;
    gdi::get_brush(class_background(), &brush);
    erase = brush.colour;
  }

  // Each surface, behind a filter where the background changes; vector drawings leave out
  // what a transparent background would hide.
  std::vector<std::unique_ptr<gdi::ColourFilter>> filters;
  std::vector<gdi::Device*> devices;
  auto add = [&](gdi::Device* device, bool vector) {
    switch (o.background) {
      case Background::as_painted: devices.push_back(device); return;
      case Background::colour:
        filters.push_back(
            std::make_unique<gdi::ColourFilter>(*device, result.background, o.colour));
        break;
      case Background::none:
        if (!vector) {
          devices.push_back(device);
          return;
        }
        filters.push_back(std::make_unique<gdi::ColourFilter>(
            gdi::ColourFilter::leaving_out(*device, result.background)));
        break;
    }
    devices.push_back(filters.back().get());
  };
  const COLORREF shown_erase =
      o.background == Background::colour && erase == result.background ? o.colour : erase;
  // A vector drawing has no pixels for the erase to leave transparent: without a background
  // it has no erase at all, so that the picture area shows through, margins and all.
  const bool erase_vector = o.background != Background::none;
  if (targets.framebuffer) {
    targets.framebuffer->fill(shown_erase);
    add(targets.framebuffer, false);
  }
  for (gdi::Drawing* drawing : targets.drawings) {
    if (erase_vector) drawing->fill(shown_erase);
    add(drawing, true);
  }
  std::optional<DeadlineDevice> deadline;
  if (o.paint_ms > 0) {
    deadline.emplace(devices, o.paint_ms);
    devices = {&*deadline};
  }
  devices.insert(devices.end(), targets.devices.begin(), targets.devices.end());
  HDC dc = gdi::create_dc(devices);
  paint_client(dc);
  gdi::release_dc(dc);
  result.expired = deadline && deadline->expired();

  const Area area = painted_area();
  Area kept{0, 0, plan.client_width, plan.client_height};
  if (plan.area_only && area.width > 0 && area.height > 0) kept = area;
  result.area = Area{area.left - kept.left, area.top - kept.top, area.width, area.height};
  if (kept.left != 0 || kept.top != 0 || kept.width != plan.client_width ||
      kept.height != plan.client_height) {
    if (targets.framebuffer) {
      gdi::Framebuffer image(kept.width, kept.height);
      for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x)
          image.set_pixel(x, y, targets.framebuffer->pixel(kept.left + x, kept.top + y));
      *targets.framebuffer = std::move(image);
    }
    for (gdi::Drawing* drawing : targets.drawings)
      drawing->keep(kept.left, kept.top, kept.width, kept.height);
  }
  return result;
}

PictureTexts picture_texts() {
  PictureTexts t;
  if (FileSize == 0 || f_ymax == 0 || f_format != 0) return t;
  t.name = metadata_text(f_name_r);
  t.program = metadata_text(f_program);
  return t;
}

}  // namespace offscreen
