// A drawing device that records the drawing calls as an SVG 1.1 document of the client
// area's size, so that a paint can be kept as a vector drawing.
//
// What each call becomes, in call order (later elements paint over earlier ones):
//   erase        <rect> over the whole drawing in the erase colour, first of all
//   Rectangle    <rect> filled with the brush and outlined with the pen, as the framebuffer
//                paints it: the outline is max(width, 1) pixels wide, inside left..right-1
//   LineTo       a point of a <polyline>: a run of connected lines of one colour and width
//                is one polyline; MoveTo, SetPixel, Rectangle or another pen ends the run
//   SetPixel     <rect> of 1 × 1
// Lines of the same colour and width are grouped in one <g> that carries the stroke.
// One-pixel lines run through pixel centres with square ends, so that they cover the
// pixels the raster line covers; wide lines have round ends and joins and run through
// centres for odd widths and corners for even ones, the framebuffer's capsules. Lines of
// length zero paint nothing and are left out.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/output/drawing.h"
#include "platform/output/output_file.h"

namespace gdi {

class SvgDevice final : public Drawing {
 public:
  SvgDevice(int width, int height);
  int width() const { return keep_width_; }  // the document's size
  int height() const { return keep_height_; }

  // The window's background erase: forgets everything drawn so far and starts the drawing
  // with the whole area in the colour.
  void fill(COLORREF colour) override;

  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

  // The document's <title> and <desc>, UTF-8; each left out when empty.
  void set_text(std::string title, std::string description) override;
  // Keeps only the part of the drawing at left, top of width x height: the document is of
  // that size and shows that part (by default the whole drawing).
  void keep(int left, int top, int width, int height) override;

  // The whole document, with every open run and group closed.
  std::string document() const;

 private:
  struct Stroke {
    COLORREF colour = 0;
    int width = 1;  // 0 counts as 1
    bool operator==(const Stroke&) const = default;
  };
  void end_run();
  void end_group();
  void point(int x, int y);  // appends x,y to the open polyline, at the stroke's offset

  int width_, height_;
  int keep_left_ = 0, keep_top_ = 0, keep_width_, keep_height_;
  std::string title_, description_;
  bool erased_ = false;
  COLORREF erase_colour_ = 0;
  std::string body_;  // the elements after the erase, with the run and group still open
  bool in_group_ = false;
  bool in_run_ = false;
  Stroke group_;
  int run_x_ = 0, run_y_ = 0;  // where the open run ends
};

// Writes the document to a file, whole or not at all; returns false and sets *error on
// failure, and then leaves the target as it was.
bool write_svg(const SvgDevice& svg, const std::string& path, std::string* error);
// The same to a name in a folder held open, following nothing there (out::write_whole_file_at).
bool write_svg(const SvgDevice& svg, const out::FolderEntry& at, std::string* error);

}  // namespace gdi
