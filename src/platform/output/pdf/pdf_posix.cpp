// The PDF device over cairo: drawing calls recorded on a cairo recording surface, then
// played onto one page of cairo's PDF surface. Cairo is loaded when the first device is made,
// so that a program that writes no PDF starts without it and its libraries.
#include "platform/output/pdf/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>

namespace gdi {

namespace {

constexpr const char* kCairoLibrary = "libcairo.so.2";

// The cairo functions the device calls, each by its name without "cairo_".
// clang-format off
#define RZ_CAIRO_FUNCTIONS(X)                                                                   \
  X(clip) X(create) X(destroy) X(fill) X(line_to) X(move_to) X(paint)                           \
  X(pdf_surface_add_outline) X(pdf_surface_create_for_stream) X(pdf_surface_set_metadata)       \
  X(pdf_surface_set_size) X(recording_surface_create) X(rectangle) X(restore) X(save)           \
  X(select_font_face) X(set_font_size) X(set_line_cap) X(set_line_join) X(set_line_width)       \
  X(set_source_rgb) X(set_source_surface) X(show_page) X(show_text) X(status)                   \
  X(status_to_string) X(stroke) X(surface_destroy) X(surface_finish) X(surface_status)
// clang-format on

struct CairoApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define RZ_CAIRO_MEMBER(name) decltype(&cairo_##name) name = nullptr;
  RZ_CAIRO_FUNCTIONS(RZ_CAIRO_MEMBER)
#undef RZ_CAIRO_MEMBER
  std::string error;  // why cairo could not be loaded; empty once it is
};

// Loads cairo on the first call, once for the process (it stays loaded); null and *why when
// the library or one of its functions cannot be found.
const CairoApi* cairo_api(std::string* why) {
  static const CairoApi api = [] {
    CairoApi a;
    void* library = dlopen(kCairoLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* e = dlerror();
      a.error = std::string("cannot load ") + kCairoLibrary +
                " for PDF output: " + (e ? e : "unknown error");
      return a;
    }
#define RZ_CAIRO_LOOKUP(name)                                                                  \
  if (a.error.empty()) {                                                                       \
    a.name = reinterpret_cast<decltype(&cairo_##name)>(dlsym(library, "cairo_" #name));        \
    if (!a.name)                                                                               \
      a.error = std::string(kCairoLibrary) + " has no cairo_" #name ", needed for PDF output"; \
  }
    RZ_CAIRO_FUNCTIONS(RZ_CAIRO_LOOKUP)
#undef RZ_CAIRO_LOOKUP
    return a;
  }();
  if (!api.error.empty()) {
    if (why) *why = api.error;
    return nullptr;
  }
  return &api;
}

}  // namespace

struct PdfDevice::Cairo {
  const CairoApi* api = nullptr;  // null when cairo could not be loaded: nothing is drawn
  std::string error;              // and every document is refused with this
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Cairo() {
    if (cr) api->destroy(cr);
    if (surface) api->surface_destroy(surface);
  }
};

namespace {

void set_colour(const CairoApi& c, cairo_t* cr, COLORREF colour) {
  c.set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                   GetBValue(colour) / 255.0);
}

// Ends a document whose last page is shown: its context and surface finished and released,
// and the first failure of either.
cairo_status_t end_document(const CairoApi& c, cairo_t* cr, cairo_surface_t* doc) {
  cairo_status_t status = c.status(cr);
  c.destroy(cr);
  c.surface_finish(doc);
  if (status == CAIRO_STATUS_SUCCESS) status = c.surface_status(doc);
  c.surface_destroy(doc);
  return status;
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
  cairo_->api = cairo_api(&cairo_->error);
  if (!cairo_->api) return;
  const CairoApi& c = *cairo_->api;
  const cairo_rectangle_t extents{0, 0, double(width), double(height)};
  cairo_->surface = c.recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_->cr = c.create(cairo_->surface);
}

PdfDevice::~PdfDevice() = default;

void PdfDevice::end_path() {
  in_run_ = false;
  if (!in_path_ || !cairo_->api) return;
  const CairoApi& c = *cairo_->api;
  cairo_t* cr = cairo_->cr;
  set_colour(c, cr, stroke_.colour);
  c.set_line_width(cr, stroke_.width);
  c.set_line_cap(cr, stroke_.width == 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
  c.set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.stroke(cr);
  in_path_ = false;
}

void PdfDevice::fill_box(double left, double top, double width, double height, COLORREF colour) {
  if (!cairo_->api) return;
  const CairoApi& c = *cairo_->api;
  cairo_t* cr = cairo_->cr;
  set_colour(c, cr, colour);
  c.rectangle(cr, left, top, width, height);
  c.fill(cr);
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
  if (l == r || t == b || !cairo_->api) return;
  end_path();
  const double k = std::max(pen.width, 1);
  if (brush.colour == pen.colour || r - l <= 2 * k || b - t <= 2 * k) {
    // Outline and inside in one colour, or no inside left within the outline.
    fill_box(l, t, r - l, b - t, pen.colour);
    return;
  }
  // The outline is centred on the path, which runs k/2 inside the pixels' edges.
  const CairoApi& c = *cairo_->api;
  cairo_t* cr = cairo_->cr;
  fill_box(l + k / 2, t + k / 2, r - l - k, b - t - k, brush.colour);
  set_colour(c, cr, pen.colour);
  c.set_line_width(cr, k);
  c.set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  c.rectangle(cr, l + k / 2, t + k / 2, r - l - k, b - t - k);
  c.stroke(cr);
}

void PdfDevice::move_to(int, int) { in_run_ = false; }

void PdfDevice::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (x0 == x1 && y0 == y1) return;  // paints nothing, on the raster too
  if (!cairo_->api) return;
  const CairoApi& c = *cairo_->api;
  const Stroke stroke{pen.colour, std::max(pen.width, 1)};
  if (in_path_ && stroke != stroke_) end_path();
  cairo_t* cr = cairo_->cr;
  // One-pixel and odd widths run through pixel centres, even widths through corners.
  const double offset = stroke.width % 2 ? 0.5 : 0.0;
  if (!in_run_ || x0 != run_x_ || y0 != run_y_) c.move_to(cr, x0 + offset, y0 + offset);
  c.line_to(cr, x1 + offset, y1 + offset);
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
  if (!cairo_->api) {
    if (error) *error = cairo_->error;
    return false;
  }
  const CairoApi& c = *cairo_->api;
  auto fail = [&](cairo_status_t status) {
    if (error) *error = c.status_to_string(status);
    out->clear();
    return false;
  };
  if (cairo_status_t s = c.status(cairo_->cr); s != CAIRO_STATUS_SUCCESS) return fail(s);
  cairo_surface_t* page =
      c.pdf_surface_create_for_stream(on_pdf_write, out, keep_width_, keep_height_);
  // No creation date: the document depends on the drawing alone, the same on every run.
  c.pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_CREATE_DATE, "");
  if (!title_.empty()) c.pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_TITLE, title_.c_str());
  if (!creator_.empty())
    c.pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_CREATOR, creator_.c_str());
  cairo_t* cr = c.create(page);
  c.set_source_surface(cr, cairo_->surface, -keep_left_, -keep_top_);
  c.paint(cr);
  c.show_page(cr);
  if (cairo_status_t status = end_document(c, cr, page); status != CAIRO_STATUS_SUCCESS)
    return fail(status);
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
    if (!p.drawing->cairo_->api) return fail(p.drawing->cairo_->error.c_str());
    const CairoApi& c = *p.drawing->cairo_->api;
    if (cairo_status_t s = c.status(p.drawing->cairo_->cr); s != CAIRO_STATUS_SUCCESS)
      return fail(c.status_to_string(s));
  }
  const CairoApi& c = *pages[0].drawing->cairo_->api;
  const double band = kPdfTitleBand;
  const PdfDevice& first = *pages[0].drawing;
  cairo_surface_t* doc = c.pdf_surface_create_for_stream(on_pdf_write, out, first.keep_width_,
                                                         first.keep_height_ + band);
  // No creation date: the document depends on the drawings alone, the same on every run.
  c.pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_CREATE_DATE, "");
  if (!title.empty()) c.pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (!creator.empty())
    c.pdf_surface_set_metadata(doc, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_t* cr = c.create(doc);
  for (size_t i = 0; i < pages.size(); ++i) {
    const PdfDevice& d = *pages[i].drawing;
    const double w = d.keep_width_, h = d.keep_height_;
    c.pdf_surface_set_size(doc, w, h + band);
    // The title, in the band and within it.
    c.save(cr);
    c.rectangle(cr, 0, 0, w, band);
    c.clip(cr);
    c.set_source_rgb(cr, 0, 0, 0);
    c.select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    c.set_font_size(cr, band * 0.55);
    c.move_to(cr, band * 0.3, band * 0.7);
    c.show_text(cr, pages[i].title.c_str());
    c.restore(cr);
    // The drawing below it, its kept part alone.
    c.save(cr);
    c.rectangle(cr, 0, band, w, h);
    c.clip(cr);
    c.set_source_surface(cr, d.cairo_->surface, -d.keep_left_, band - d.keep_top_);
    c.paint(cr);
    c.restore(cr);
    const std::string to = "page=" + std::to_string(i + 1) + " pos=[0 0]";
    c.pdf_surface_add_outline(doc, CAIRO_PDF_OUTLINE_ROOT, pages[i].title.c_str(), to.c_str(),
                              cairo_pdf_outline_flags_t(0));
    c.show_page(cr);
  }
  if (cairo_status_t status = end_document(c, cr, doc); status != CAIRO_STATUS_SUCCESS)
    return fail(c.status_to_string(status));
  return true;
}

}  // namespace gdi
