#include "cli/view_paint.h"

#include "platform/user.h"
#include "render/render.h"
#include "shell/radez.h"
#include "shell/shell.h"

namespace {

// One paint: the paint handler's work_rastr, the erase with the class brush, MM_TEXT and
// DrawLines. Only the DrawLines calls reach the trace; the drawing gets the erase too.
void paint_once(gdi::Framebuffer& fb, gdi::TraceDevice* trace, gdi::SvgDevice* svg) {
  work_rastr();
  gdi::Brush erase;
  gdi::get_brush(GetStockObject(GRAY_BRUSH), &erase);
  fb.fill(erase.colour);
  if (svg) svg->fill(erase.colour);
  std::vector<gdi::Device*> devices{&fb};
  if (trace) devices.push_back(trace);
  if (svg) devices.push_back(svg);
  HDC paint_dc = gdi::create_dc(devices);
  SetMapMode(paint_dc, MM_TEXT);
  DrawLines(paint_dc);
  gdi::release_dc(paint_dc);
}

}  // namespace

void paint_view(const ViewOptions& o, gdi::Framebuffer& fb, std::string* trace,
                gdi::SvgDevice* svg) {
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

  // The picture is first shown, then the key or menu item is handled by the program's own
  // command handler. There is no window here: its repaint request and menu marks go nowhere,
  // and the paint below stands for the repaint.
  if (o.preset) {
    // F11 after the picture was first shown with the initial settings.
    paint_once(fb, nullptr, nullptr);
    do_command(0, IDM_PRESET);
  } else {
    t_lin = int16_t(o.t_lin);
    propor = int16_t(o.propor);
    invers = int16_t(o.invers);
    if (o.raster) {
      // The raster-font item chosen with the picture shown at this size.
      paint_once(fb, nullptr, nullptr);
      do_command(0, IDM_RASTER);
    }
  }

  gdi::TraceDevice tracer;
  paint_once(fb, trace ? &tracer : nullptr, svg);
  if (trace) *trace = tracer.text();
}
