// The PDF device over cairo: drawing calls recorded on a cairo recording surface, then
// played onto one page of cairo's PDF surface.
#include "platform/output/pdf/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace gdi {

struct PdfDevice::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Cairo() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

namespace {

void set_colour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

cairo_status_t on_pdf_write(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfDevice::PdfDevice(int width, int height)
    : cairo_(std::make_unique<Cairo>()),
      width_(width),
      height_(height),
      keep_width_(width),
      keep_height_(height) {
  const cairo_rectangle_t extents{0, 0, double(width), double(height)};
  cairo_->surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_->cr = cairo_create(cairo_->surface);
}

PdfDevice::~PdfDevice() = default;

void PdfDevice::end_path() {
  in_run_ = false;
  if (!in_path_) return;
  cairo_t* cr = cairo_->cr;
  set_colour(cr, stroke_.colour);
  cairo_set_line_width(cr, stroke_.width);
  cairo_set_line_cap(cr, stroke_.width == 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  in_path_ = false;
}

void PdfDevice::fill_box(double left, double top, double width, double height, COLORREF colour) {
  cairo_t* cr = cairo_->cr;
  set_colour(cr, colour);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill(cr);
}

void PdfDevice::fill(COLORREF colour) {
  end_path();
  fill_box(0, 0, width_, height_, colour);
}

void PdfDevice::rectangle(int left, int top, int right, int bottom, const Pen& pen,
                          const Brush& brush) {
  double l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return;
  end_path();
  const double k = std::max(pen.width, 1);
  if (brush.colour == pen.colour || r - l <= 2 * k || b - t <= 2 * k) {
    // Outline and inside in one colour, or no inside left within the outline.
    fill_box(l, t, r - l, b - t, pen.colour);
    return;
  }
  // The outline is centred on the path, which runs k/2 inside the pixels' edges.
  cairo_t* cr = cairo_->cr;
  fill_box(l + k / 2, t + k / 2, r - l - k, b - t - k, brush.colour);
  set_colour(cr, pen.colour);
  cairo_set_line_width(cr, k);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_rectangle(cr, l + k / 2, t + k / 2, r - l - k, b - t - k);
  cairo_stroke(cr);
}

void PdfDevice::move_to(int, int) { in_run_ = false; }

void PdfDevice::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (x0 == x1 && y0 == y1) return;  // paints nothing, on the raster too
  const Stroke stroke{pen.colour, std::max(pen.width, 1)};
  if (in_path_ && stroke != stroke_) end_path();
  cairo_t* cr = cairo_->cr;
  // One-pixel and odd widths run through pixel centres, even widths through corners.
  const double offset = stroke.width % 2 ? 0.5 : 0.0;
  if (!in_run_ || x0 != run_x_ || y0 != run_y_) cairo_move_to(cr, x0 + offset, y0 + offset);
  cairo_line_to(cr, x1 + offset, y1 + offset);
  stroke_ = stroke;
  in_path_ = in_run_ = true;
  run_x_ = x1;
  run_y_ = y1;
}

void PdfDevice::set_pixel(int x, int y, COLORREF colour) {
  end_path();
  fill_box(x, y, 1, 1, colour);
}

bool PdfDevice::document(std::vector<uint8_t>* out, std::string* error) {
  end_path();
  out->clear();
  auto fail = [&](cairo_status_t status) {
    if (error) *error = cairo_status_to_string(status);
    out->clear();
    return false;
  };
  if (cairo_status_t s = cairo_status(cairo_->cr); s != CAIRO_STATUS_SUCCESS) return fail(s);
  cairo_surface_t* page =
      cairo_pdf_surface_create_for_stream(on_pdf_write, out, keep_width_, keep_height_);
  // No creation date: the document depends on the drawing alone, the same on every run.
  cairo_pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_CREATE_DATE, "");
  if (!title_.empty())
    cairo_pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_TITLE, title_.c_str());
  if (!creator_.empty())
    cairo_pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_CREATOR, creator_.c_str());
  cairo_t* cr = cairo_create(page);
  cairo_set_source_surface(cr, cairo_->surface, -keep_left_, -keep_top_);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(page);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(page);
  cairo_surface_destroy(page);
  if (status != CAIRO_STATUS_SUCCESS) return fail(status);
  return true;
}

bool PdfDevice::catalogue(std::span<const PdfPage> pages, const std::string& title,
                          const std::string& creator, std::vector<uint8_t>* out,
                          std::string* error) {
  out->clear();
  auto fail = [&](const char* why) {
    if (error) *error = why;
    out->clear();
    return false;
  };
  if (pages.empty()) return fail("no pages");
  for (const PdfPage& p : pages) {
    p.drawing->end_path();
    if (cairo_status_t s = cairo_status(p.drawing->cairo_->cr); s != CAIRO_STATUS_SUCCESS)
      return fail(cairo_status_to_string(s));
  }
  const double band = kPdfTitleBand;
  const PdfDevice& first = *pages[0].drawing;
  cairo_surface_t* doc = cairo_pdf_surface_create_for_stream(on_pdf_write, out, first.keep_width_,
                                                             first.keep_height_ + band);
  // No creation date: the document depends on the drawings alone, the same on every run.
  cairo_pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_CREATE_DATE, "");
  if (!title.empty()) cairo_pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (!creator.empty())
    cairo_pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_t* cr = cairo_create(doc);
  for (size_t i = 0; i < pages.size(); ++i) {
    const PdfDevice& d = *pages[i].drawing;
    const double w = d.keep_width_, h = d.keep_height_;
    cairo_pdf_surface_set_size(doc, w, h + band);
    // The title, in the band and within it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, band);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, band * 0.55);
    cairo_move_to(cr, band * 0.3, band * 0.7);
    cairo_show_text(cr, pages[i].title.c_str());
    cairo_restore(cr);
    // The drawing below it, its kept part alone.
    cairo_save(cr);
    cairo_rectangle(cr, 0, band, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, d.cairo_->surface, -d.keep_left_, band - d.keep_top_);
    cairo_paint(cr);
    cairo_restore(cr);
    const std::string to = "page=" + std::to_string(i + 1) + " pos=[0 0]";
    cairo_pdf_surface_add_outline(doc, CAIRO_PDF_OUTLINE_ROOT, pages[i].title.c_str(), to.c_str(),
                                  cairo_pdf_outline_flags_t(0));
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(doc);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(doc);
  cairo_surface_destroy(doc);
  if (status != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(status));
  return true;
}

}  // namespace gdi
