// The drawing services: device contexts, pens, stock brushes, lines, pixels, rectangles,
// mapping mode, display capabilities and cursors, as the program calls them.
// Below the program-facing calls is the small C++ interface that a drawing device
// implements (a framebuffer, the tracing device, a desktop window's surface).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

// ---- program-facing services -------------------------------------------------------------

constexpr int MM_TEXT = 1;
constexpr int WHITE_BRUSH = 0;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int PS_SOLID = 0;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;

int SetMapMode(HDC hdc, int mode);
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF colour);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
DWORD MoveTo(HDC hdc, int x, int y);  // returns the previous position, x low word, y high word
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
HDC CreateDC(const char* driver, const char* device, const char* output, const void* init);
int GetDeviceCaps(HDC hdc, int index);
BOOL DeleteDC(HDC hdc);
HCURSOR LoadCursor(HINSTANCE inst, int id);
HCURSOR SetCursor(HCURSOR cursor);

// ---- platform side -----------------------------------------------------------------------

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

// An RGB framebuffer, 3 bytes a pixel, red first, rows top to bottom. Drawing is clipped.
class Framebuffer final : public Device {
 public:
  Framebuffer(int width, int height, COLORREF fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const uint8_t> pixels() const { return pixels_; }
  COLORREF pixel(int x, int y) const;  // 0 outside
  void fill(COLORREF colour);
  void fill_rect(int left, int top, int right, int bottom, COLORREF colour);

  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int, int) override {}
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Prints one call per line, in call order:
//   R l t r b     Rectangle        P w rrggbb   a pen is selected (w as given to CreatePen)
//   B rrggbb      a brush is selected           M x y   MoveTo     L x y   LineTo
//   S x y rrggbb  SetPixel
class TraceDevice final : public Device {
 public:
  void select_pen(const Pen& pen) override;
  void select_brush(const Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

// A device context over one or more devices (a framebuffer and a trace, say). The context
// starts with the stock black pen of width 0 and the white brush selected, at (0, 0).
HDC create_dc(std::vector<Device*> devices);
void release_dc(HDC hdc);

// Counts of the drawing objects made and freed, for tests of a paint's bookkeeping.
struct ObjectStats {
  long pens_created = 0;
  long pens_deleted = 0;
  long stock_deletes = 0;      // DeleteObject of a stock object (refused)
  long selected_deletes = 0;   // DeleteObject of an object selected in a live context (refused)
  long bad_handles = 0;        // calls with a handle that names no live object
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

// Cursors: the one shown now, and a hook a back end uses to show it.
HCURSOR current_cursor();
int cursor_id(HCURSOR cursor);  // IDC_ARROW, IDC_WAIT, or 0
void set_cursor_hook(void (*hook)(HCURSOR));

// Encodes a framebuffer as an 8-bit RGB PNG in memory; false and *error on failure.
bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error);
// Writes it as a PNG file, whole or not at all; returns false and sets *error on failure.
bool write_png(const Framebuffer& fb, const std::string& path, std::string* error);

}  // namespace gdi
