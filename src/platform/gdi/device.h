// The device side of the drawing services: what a drawing device implements (a framebuffer,
// the tracing device, the SVG drawing, a desktop window's surface), device contexts over
// such devices, and the counts of drawing objects that tests read. It is defined in gdi.cpp,
// beside the drawing calls, which share its table of contexts and objects.
#pragma once
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi {

struct Pen {
  int style = PS_SOLID;
  int width = 0;  // as given to CreatePen; 0 and 1 both draw one pixel wide
  COLORREF colour = 0;
};

struct Brush {
  COLORREF colour = 0;
};

// What a device context draws onto. The context keeps the current pen, brush and position
// and hands each operation to its devices with everything they need.
class Device {
 public:
  virtual ~Device() = default;
  virtual void select_pen(const Pen&) {}
  virtual void select_brush(const Brush&) {}
  virtual void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                         const Brush& brush) = 0;
  virtual void move_to(int x, int y) = 0;
  // A line from (x0, y0) to (x1, y1) with the pen; one-pixel lines leave out (x1, y1).
  virtual void line_to(int x0, int y0, int x1, int y1, const Pen& pen) = 0;
  virtual void set_pixel(int x, int y, COLORREF colour) = 0;
};

// A device context over one or more devices (a framebuffer and a trace, say). The context
// starts with the stock black pen of width 0 and the white brush selected, at (0, 0).
HDC create_dc(std::vector<Device*> devices);
void release_dc(HDC hdc);

// Counts of the drawing objects made and freed, for tests of a paint's bookkeeping.
struct ObjectStats {
  long pens_created = 0;
  long pens_deleted = 0;
  long stock_deletes = 0;     // DeleteObject of a stock object (refused)
  long selected_deletes = 0;  // DeleteObject of an object selected in a live context (refused)
  long bad_handles = 0;       // calls with a handle that names no live object
  long live_pens() const { return pens_created - pens_deleted; }
};
ObjectStats object_stats();
void reset_object_stats();

// What a handle names, for back ends (erasing with a class brush, say); false when it names
// no pen (no brush).
bool get_pen(HGDIOBJ obj, Pen* out);
bool get_brush(HGDIOBJ obj, Brush* out);

// The display's pixel aspect that GetDeviceCaps reports for a "DISPLAY" context.
void set_display_aspect(int aspectx, int aspecty);

// Counts a call given a handle that names nothing of its kind (ObjectStats::bad_handles), for
// the services beside the drawing ones that hand out handles of their own.
void note_bad_handle();

}  // namespace gdi
