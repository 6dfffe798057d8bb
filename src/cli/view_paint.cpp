#include "cli/view_paint.h"

#include "platform/user.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

// One paint: the paint handler's work_rastr, the erase with the class brush, MM_TEXT and
// DrawLines. Only the DrawLines calls reach the trace.
void paint_once(gdi::Framebuffer& fb, gdi::TraceDevice* trace) {
  work_rastr();
  gdi::Brush erase;
  gdi::get_brush(GetStockObject(GRAY_BRUSH), &erase);
  fb.fill(erase.colour);
  std::vector<gdi::Device*> devices{&fb};
  if (trace) devices.push_back(trace);
  HDC paint_dc = gdi::create_dc(devices);
  SetMapMode(paint_dc, MM_TEXT);
  DrawLines(paint_dc);
  gdi::release_dc(paint_dc);
}

}  // namespace

void paint_view(const ViewOptions& o, gdi::Framebuffer& fb, std::string* trace) {
  cxClient = int16_t(o.width);
  cyClient = int16_t(o.height);
  aspx = int16_t(o.aspect_x);
  aspy = int16_t(o.aspect_y);
  gdi::set_display_aspect(o.aspect_x, o.aspect_y);
  dx = 0;
  dy = 0;
  t_lin = 1;
  propor = 0;
  invers = 0;
  matr = 0;

  if (o.preset) {
    // The first paint with the initial settings, then command 318.
    paint_once(fb, nullptr);
    propor = 1;
    invers = 1;
    if (tst_rastr() == 1) {
      matr = 1;
      work_rastr();
    }
    t_lin = 1;
  } else {
    t_lin = int16_t(o.t_lin);
    propor = int16_t(o.propor);
    invers = int16_t(o.invers);
    if (o.raster) {
      // The picture as shown, then command 315.
      paint_once(fb, nullptr);
      if (work_rastr() == 1) {
        matr = matr == 0 ? 1 : 0;
        work_rastr();
      }
    }
  }

  gdi::TraceDevice tracer;
  paint_once(fb, trace ? &tracer : nullptr);
  if (trace) *trace = tracer.text();
}
