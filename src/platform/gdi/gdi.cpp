// Handle tables and device contexts of the drawing services: pens, the stock brushes and the
// stock pen, contexts over drawing devices and the display context's capabilities.
//
// Handles carry a tag in their top byte (objects 1, contexts 2; cursor handles use 3) and the
// table index + 1 below it, so that a context handle passed where a pen belongs names no object.
#include "platform/gdi/gdi.h"

#include <cctype>
#include <cstring>

#include "platform/gdi/device.h"
#include "platform/gdi/framebuffer.h"

namespace gdi {
namespace {

constexpr uint32_t kIndexMask = 0x00FF'FFFF;
constexpr uint32_t kObjectTag = 0x0100'0000;
constexpr uint32_t kContextTag = 0x0200'0000;

enum class Kind : uint8_t { free, pen, brush };

struct Object {
  Kind kind = Kind::free;
  bool stock = false;
  Pen pen;
  Brush brush;
};

struct Context {
  bool live = false;
  bool display = false;  // made by CreateDC("DISPLAY"): no drawing devices
  std::vector<Device*> devices;
  Device* sole = nullptr;              // the one device, when there is one: a paint's usual case
  Framebuffer* framebuffer = nullptr;  // the one device, when it is a framebuffer
  HGDIOBJ pen = 0;
  HGDIOBJ brush = 0;
  // The selected objects themselves: an object stays as it was made, and one that is selected
  // cannot be deleted, so drawing calls need not look the handles up again.
  Pen pen_value;
  Brush brush_value;
  int x = 0, y = 0;          // the current position, logical
  int org_x = 0, org_y = 0;  // the viewport origin: where logical (0, 0) lands
  int map_mode = MM_TEXT;
};

// The stock objects occupy the first object slots, in this order.
enum StockSlot : uint32_t { kWhiteBrush, kGrayBrush, kBlackBrush, kBlackPen, kStockCount };

struct Tables {
  std::vector<Object> objects;
  std::vector<Context> contexts;
  ObjectStats stats;
  int aspect_x = 1, aspect_y = 1;

  Tables() {
    objects.resize(kStockCount);
    auto stock_brush = [&](uint32_t slot, COLORREF colour) {
      objects[slot].kind = Kind::brush;
      objects[slot].stock = true;
      objects[slot].brush.colour = colour;
    };
    stock_brush(kWhiteBrush, RGB(255, 255, 255));
    stock_brush(kGrayBrush, RGB(128, 128, 128));
    stock_brush(kBlackBrush, RGB(0, 0, 0));
    objects[kBlackPen].kind = Kind::pen;
    objects[kBlackPen].stock = true;
    objects[kBlackPen].pen = Pen{PS_SOLID, 0, RGB(0, 0, 0)};
  }
};

// Made on first use. A context exists only once the tables do, so the lookup of a context,
// which every drawing call starts with, reads them through made_tables and never makes them.
Tables* made_tables = nullptr;

Tables& tables() {
  static Tables t;
  made_tables = &t;
  return t;
}

HGDIOBJ object_handle(uint32_t index) { return kObjectTag | (index + 1); }

Object* find_object(HGDIOBJ h) {
  Tables& t = tables();
  if ((h & ~kIndexMask) != kObjectTag || (h & kIndexMask) == 0) return nullptr;
  uint32_t index = (h & kIndexMask) - 1;
  if (index >= t.objects.size() || t.objects[index].kind == Kind::free) return nullptr;
  return &t.objects[index];
}

// The context found last, by its handle: a paint makes all its calls on one context. Whatever
// moves or ends a context forgets it (forget_lookup).
HDC looked_up = 0;  // names no context
Context* looked_up_context = nullptr;

void forget_lookup() {
  looked_up = 0;
  looked_up_context = nullptr;
}

[[gnu::noinline]] Context* look_up_context(HDC h) {
  Tables* t = made_tables;
  if (!t || (h & ~kIndexMask) != kContextTag || (h & kIndexMask) == 0) return nullptr;
  uint32_t index = (h & kIndexMask) - 1;
  if (index >= t->contexts.size() || !t->contexts[index].live) return nullptr;
  looked_up = h;
  looked_up_context = &t->contexts[index];
  return looked_up_context;
}

[[gnu::always_inline]] inline Context* find_context(HDC h) {
  return h == looked_up ? looked_up_context : look_up_context(h);
}

[[gnu::cold, gnu::noinline]] void count_bad_handle() { ++tables().stats.bad_handles; }

// Looks up a context for a call; a handle that names none is counted. Inline: every drawing
// call starts here.
[[gnu::always_inline]] inline Context* context_for_call(HDC h) {
  Context* dc = find_context(h);
  if (!dc) count_bad_handle();
  return dc;
}

// A line on every device of a context of several; out of line, so that LineTo's usual case
// of one device keeps nothing in registers across its call.
[[gnu::noinline]] void line_to_each(const Context& dc, int x0, int y0, int x1, int y1) {
  for (Device* d : dc.devices) d->line_to(x0, y0, x1, y1, dc.pen_value);
}

HDC new_context(std::vector<Device*> devices, bool display) {
  Tables& t = tables();
  size_t index = 0;
  while (index < t.contexts.size() && t.contexts[index].live) ++index;
  forget_lookup();  // the contexts may move
  if (index == t.contexts.size()) t.contexts.emplace_back();
  Context& dc = t.contexts[index];
  dc = Context{};
  dc.live = true;
  dc.display = display;
  dc.devices = std::move(devices);
  if (dc.devices.size() == 1) dc.sole = dc.devices[0];
  dc.framebuffer = dynamic_cast<Framebuffer*>(dc.sole);
  dc.pen = object_handle(kBlackPen);
  dc.brush = object_handle(kWhiteBrush);
  dc.pen_value = t.objects[kBlackPen].pen;
  dc.brush_value = t.objects[kWhiteBrush].brush;
  return kContextTag | HDC(index + 1);
}

bool selected_anywhere(HGDIOBJ h) {
  for (const Context& dc : tables().contexts)
    if (dc.live && (dc.pen == h || dc.brush == h)) return true;
  return false;
}

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

}  // namespace

HDC create_dc(std::vector<Device*> devices) { return new_context(std::move(devices), false); }

void release_dc(HDC hdc) {
  if (Context* dc = context_for_call(hdc)) {
    *dc = Context{};
    forget_lookup();
  }
}

ObjectStats object_stats() { return tables().stats; }
void reset_object_stats() { tables().stats = ObjectStats{}; }

void set_display_aspect(int aspectx, int aspecty) {
  tables().aspect_x = aspectx;
  tables().aspect_y = aspecty;
}

void note_bad_handle() { ++tables().stats.bad_handles; }

bool get_pen(HGDIOBJ obj, Pen* out) {
  Object* o = find_object(obj);
  if (!o || o->kind != Kind::pen) return false;
  if (out) *out = o->pen;
  return true;
}

bool get_brush(HGDIOBJ obj, Brush* out) {
  Object* o = find_object(obj);
  if (!o || o->kind != Kind::brush) return false;
  if (out) *out = o->brush;
  return true;
}

}  // namespace gdi

using gdi::Context;

int SetMapMode(HDC hdc, int mode) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  int previous = dc->map_mode;
  dc->map_mode = mode;  // every mode maps one unit to one pixel here; MM_TEXT is all we draw in
  return previous;
}

HGDIOBJ GetStockObject(int which) {
  switch (which) {
    case WHITE_BRUSH: return gdi::object_handle(gdi::kWhiteBrush);
    case GRAY_BRUSH: return gdi::object_handle(gdi::kGrayBrush);
    case BLACK_BRUSH: return gdi::object_handle(gdi::kBlackBrush);
    case BLACK_PEN: return gdi::object_handle(gdi::kBlackPen);
    default: return 0;
  }
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  gdi::Tables& t = gdi::tables();
  size_t index = gdi::kStockCount;
  while (index < t.objects.size() && t.objects[index].kind != gdi::Kind::free) ++index;
  if (index == t.objects.size()) t.objects.emplace_back();
  gdi::Object& o = t.objects[index];
  o = gdi::Object{};
  o.kind = gdi::Kind::pen;
  o.pen = gdi::Pen{style, width, colour & 0x00FF'FFFF};
  ++t.stats.pens_created;
  return gdi::object_handle(uint32_t(index));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  gdi::Object* o = gdi::find_object(obj);
  if (!o) {
    ++gdi::tables().stats.bad_handles;
    return 0;
  }
  HGDIOBJ previous;
  if (o->kind == gdi::Kind::pen) {
    previous = dc->pen;
    dc->pen = obj;
    dc->pen_value = o->pen;
    for (gdi::Device* d : dc->devices) d->select_pen(o->pen);
  } else {
    previous = dc->brush;
    dc->brush = obj;
    dc->brush_value = o->brush;
    for (gdi::Device* d : dc->devices) d->select_brush(o->brush);
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ obj) {
  gdi::Tables& t = gdi::tables();
  gdi::Object* o = gdi::find_object(obj);
  if (!o) {
    ++t.stats.bad_handles;
    return 0;
  }
  if (o->stock) {
    ++t.stats.stock_deletes;
    return 0;
  }
  if (gdi::selected_anywhere(obj)) {
    ++t.stats.selected_deletes;
    return 0;
  }
  if (o->kind == gdi::Kind::pen) ++t.stats.pens_deleted;
  *o = gdi::Object{};
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  const gdi::Pen& pen = dc->pen_value;
  const gdi::Brush& brush = dc->brush_value;
  const int ox = dc->org_x, oy = dc->org_y;
  for (gdi::Device* d : dc->devices)
    d->rectangle(left + ox, top + oy, right + ox, bottom + oy, pen, brush);
  return 1;
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  DWORD previous = MAKELONG(WORD(dc->org_x), WORD(dc->org_y));
  dc->org_x = x;
  dc->org_y = y;
  return previous;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  DWORD previous = MAKELONG(WORD(dc->x), WORD(dc->y));
  dc->x = x;
  dc->y = y;
  for (gdi::Device* d : dc->devices) d->move_to(x + dc->org_x, y + dc->org_y);
  return previous;
}

// The current position moves before the devices draw, so that the call to them is the last
// thing done.
BOOL LineTo(HDC hdc, int x, int y) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  const int ox = dc->org_x, oy = dc->org_y;
  const int from_x = dc->x + ox, from_y = dc->y + oy;
  dc->x = x;
  dc->y = y;
  if (dc->framebuffer) dc->framebuffer->line_to(from_x, from_y, x + ox, y + oy, dc->pen_value);
  else if (dc->sole) dc->sole->line_to(from_x, from_y, x + ox, y + oy, dc->pen_value);
  else gdi::line_to_each(*dc, from_x, from_y, x + ox, y + oy);
  return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0xFFFF'FFFF;
  colour &= 0x00FF'FFFF;
  for (gdi::Device* d : dc->devices) d->set_pixel(x + dc->org_x, y + dc->org_y, colour);
  return colour;
}

HDC CreateDC(const char* driver, const char*, const char*, const void*) {
  if (!driver || !gdi::equal_ignoring_case(driver, "DISPLAY")) return 0;
  return gdi::new_context({}, true);
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!gdi::context_for_call(hdc)) return 0;
  // Every context here is on the one display, so all report its pixel aspect.
  switch (index) {
    case ASPECTX: return gdi::tables().aspect_x;
    case ASPECTY: return gdi::tables().aspect_y;
    default: return 0;
  }
}

BOOL DeleteDC(HDC hdc) {
  Context* dc = gdi::context_for_call(hdc);
  if (!dc) return 0;
  *dc = Context{};
  gdi::forget_lookup();
  return 1;
}
