// A drawing device that records the drawing calls as a vector PDF document of one page, the
// size of the client area (one point a pixel), through cairo's PDF surface, so that a paint
// can be printed or put into a document.
//
// The calls become the same shapes as in the SVG device (svg.h), in call order: the erase
// and Rectangle as filled (and outlined) rectangles; a run of connected LineTo calls of one
// colour and width as one stroked path, one-pixel lines through pixel centres with square
// ends, wide ones with round ends and joins through centres for odd widths and corners for
// even ones; SetPixel as a filled 1 x 1 square. Lines of length zero are left out.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/output/drawing.h"
#include "platform/output/output_file.h"

namespace gdi {

class PdfDevice;

// One page of a catalogue: a drawing, and its title (UTF-8) above it and in the outline.
struct PdfPage {
  PdfDevice* drawing;
  std::string title;
};

// The height in points of the band above each page's drawing that holds its title.
constexpr int kPdfTitleBand = 20;

class PdfDevice final : public Drawing {
 public:
  PdfDevice(int width, int height);
  ~PdfDevice() override;
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;
  int width() const { return keep_width_; }  // the page's size
  int height() const { return keep_height_; }

  // The window's background erase: the whole area in the colour, over all drawn before.
  void fill(COLORREF colour) override;
  // The document's title and creator, UTF-8; each left out when empty.
  void set_text(std::string title, std::string creator) override {
    title_ = std::move(title);
    creator_ = std::move(creator);
  }
  // Keeps only the part at left, top of width x height: the page is of that size and shows
  // that part (by default the whole area).
  void keep(int left, int top, int width, int height) override {
    keep_left_ = left, keep_top_ = top, keep_width_ = width, keep_height_ = height;
  }

  void rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 const Brush& brush) override;
  void move_to(int x, int y) override;
  void line_to(int x0, int y0, int x1, int y1, const Pen& pen) override;
  void set_pixel(int x, int y, COLORREF colour) override;

  // The whole document. False and *error when cairo could not make it (out of memory) or
  // could not be loaded (cairo is loaded when the first device is made).
  bool document(std::vector<uint8_t>* out, std::string* error);

  // A document of many pages, one per drawing in their order: each page the size of its
  // drawing (its kept part) and kPdfTitleBand points more, its title in that band above the
  // drawing, and an outline of one entry per page, by its title, that goes to it. `title`
  // and `creator` are the document's (each left out when empty). False and *error when it
  // cannot be made (no pages, no memory, or no PDF writer in this build).
  static bool catalogue(std::span<const PdfPage> pages, const std::string& title,
                        const std::string& creator, std::vector<uint8_t>* out, std::string* error);

 private:
  struct Stroke {
    COLORREF colour = 0;
    int width = 1;  // 0 counts as 1
    bool operator==(const Stroke&) const = default;
  };
  struct Cairo;  // the recording surface and its context
  void end_path();
  void fill_box(double left, double top, double width, double height, COLORREF colour);

  std::unique_ptr<Cairo> cairo_;
  int width_, height_;
  int keep_left_ = 0, keep_top_ = 0, keep_width_, keep_height_;
  std::string title_, creator_;
  bool in_path_ = false;  // a path of lines waits to be stroked with stroke_
  bool in_run_ = false;   // its last subpath can go on from run_x_, run_y_
  Stroke stroke_;
  int run_x_ = 0, run_y_ = 0;
};

// Writes the document to a file, whole or not at all; returns false and sets *error on
// failure, and then leaves the target as it was.
bool write_pdf(PdfDevice& pdf, const std::string& path, std::string* error);
// The same to a name in a folder held open, following nothing there (out::write_whole_file_at).
bool write_pdf(PdfDevice& pdf, const out::FolderEntry& at, std::string* error);

// Writes the catalogue of the pages (PdfDevice::catalogue) to a file, whole or not at all.
bool write_pdf_catalogue(std::span<const PdfPage> pages, const std::string& title,
                         const std::string& creator, const std::string& path, std::string* error);

}  // namespace gdi
