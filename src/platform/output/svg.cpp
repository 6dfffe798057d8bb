// The SVG device: drawing calls recorded as SVG elements, written out as one document.
#include "platform/output/svg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/output/output_file.h"

namespace gdi {
namespace {

void put_int(std::string& out, int64_t v) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, end);
}

// A coordinate given in half pixels: 2·x prints as x, 2·x + 1 as x.5.
void put_half(std::string& out, int64_t twice) {
  if (twice < 0) {
    out += '-';
    twice = -twice;
  }
  put_int(out, twice / 2);
  if (twice % 2) out += ".5";
}

void put_colour(std::string& out, COLORREF c) {
  static const char hex[] = "0123456789abcdef";
  const int channels[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  out += '#';
  for (int v : channels) {
    out += hex[v >> 4];
    out += hex[v & 15];
  }
}

// x="…" y="…" width="…" height="…" for the pixels left..right-1 × top..bottom-1, with the
// rectangle's edges given in half pixels.
void put_box(std::string& out, int64_t l2, int64_t t2, int64_t w2, int64_t h2) {
  out += " x=\"";
  put_half(out, l2);
  out += "\" y=\"";
  put_half(out, t2);
  out += "\" width=\"";
  put_half(out, w2);
  out += "\" height=\"";
  put_half(out, h2);
  out += '"';
}

// Text as XML character data: the markup characters escaped, control characters (which
// XML 1.0 does not allow) left out.
void put_text(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
        break;
    }
  }
}

}  // namespace

SvgDevice::SvgDevice(int width, int height)
    : width_(width), height_(height), keep_width_(width), keep_height_(height) {}

void SvgDevice::set_text(std::string title, std::string description) {
  title_ = std::move(title);
  description_ = std::move(description);
}

void SvgDevice::keep(int left, int top, int width, int height) {
  keep_left_ = left;
  keep_top_ = top;
  keep_width_ = width;
  keep_height_ = height;
}

void SvgDevice::fill(COLORREF colour) {
  body_.clear();
  in_group_ = in_run_ = false;
  erased_ = true;
  erase_colour_ = colour;
}

void SvgDevice::end_run() {
  if (!in_run_) return;
  body_ += "\"/>\n";
  in_run_ = false;
}

void SvgDevice::end_group() {
  end_run();
  if (!in_group_) return;
  body_ += "</g>\n";
  in_group_ = false;
}

void SvgDevice::point(int x, int y) {
  // One-pixel and odd widths run through pixel centres, even widths through corners.
  const int64_t offset = group_.width % 2;
  if (body_.back() != '"') body_ += ' ';
  put_half(body_, 2 * int64_t(x) + offset);
  body_ += ',';
  put_half(body_, 2 * int64_t(y) + offset);
}

void SvgDevice::rectangle(int left, int top, int right, int bottom, const Pen& pen,
                          const Brush& brush) {
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return;
  end_group();
  const int64_t k = std::max(pen.width, 1);
  body_ += "<rect";
  if (brush.colour == pen.colour || r - l <= 2 * k || b - t <= 2 * k) {
    // Outline and inside in one colour, or no inside left within the outline.
    put_box(body_, 2 * l, 2 * t, 2 * (r - l), 2 * (b - t));
    body_ += " fill=\"";
    put_colour(body_, pen.colour);
    body_ += "\"/>\n";
    return;
  }
  // The stroke is centred on the path: the path runs k/2 inside the pixels' edges.
  put_box(body_, 2 * l + k, 2 * t + k, 2 * (r - l - k), 2 * (b - t - k));
  body_ += " fill=\"";
  put_colour(body_, brush.colour);
  body_ += "\" stroke=\"";
  put_colour(body_, pen.colour);
  body_ += "\" stroke-width=\"";
  put_int(body_, k);
  body_ += "\"/>\n";
}

void SvgDevice::move_to(int, int) { end_run(); }

void SvgDevice::line_to(int x0, int y0, int x1, int y1, const Pen& pen) {
  if (x0 == x1 && y0 == y1) return;  // paints nothing, on the raster too
  const Stroke stroke{pen.colour, std::max(pen.width, 1)};
  if (in_run_ && (stroke != group_ || x0 != run_x_ || y0 != run_y_)) end_run();
  if (!in_group_ || stroke != group_) {
    end_group();
    group_ = stroke;
    in_group_ = true;
    body_ += "<g fill=\"none\" stroke=\"";
    put_colour(body_, stroke.colour);
    body_ += "\" stroke-width=\"";
    put_int(body_, stroke.width);
    if (stroke.width == 1) body_ += "\" stroke-linecap=\"square\" stroke-linejoin=\"round\">\n";
    else
      body_ += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" shape-rendering=\"auto\">\n";
  }
  if (!in_run_) {
    body_ += "<polyline points=\"";
    in_run_ = true;
    point(x0, y0);
  }
  point(x1, y1);
  run_x_ = x1;
  run_y_ = y1;
}

void SvgDevice::set_pixel(int x, int y, COLORREF colour) {
  end_run();
  body_ += "<rect";
  put_box(body_, 2 * int64_t(x), 2 * int64_t(y), 2, 2);
  body_ += " fill=\"";
  put_colour(body_, colour);
  // Inside a group the rectangle would take the group's stroke.
  body_ += in_group_ ? "\" stroke=\"none\"/>\n" : "\"/>\n";
}

std::string SvgDevice::document() const {
  std::string out;
  out.reserve(body_.size() + 400);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  put_int(out, keep_width_);
  out += "px\" height=\"";
  put_int(out, keep_height_);
  out += "px\" viewBox=\"";
  put_int(out, keep_left_);
  out += ' ';
  put_int(out, keep_top_);
  out += ' ';
  put_int(out, keep_width_);
  out += ' ';
  put_int(out, keep_height_);
  out += "\" shape-rendering=\"crispEdges\">\n";
  if (!title_.empty()) {
    out += "<title>";
    put_text(out, title_);
    out += "</title>\n";
  }
  if (!description_.empty()) {
    out += "<desc>";
    put_text(out, description_);
    out += "</desc>\n";
  }
  if (erased_) {
    out += "<rect";
    put_box(out, 0, 0, 2 * int64_t(width_), 2 * int64_t(height_));
    out += " fill=\"";
    put_colour(out, erase_colour_);
    out += "\"/>\n";
  }
  out += body_;
  if (in_run_) out += "\"/>\n";
  if (in_group_) out += "</g>\n";
  out += "</svg>\n";
  return out;
}

bool write_svg(const SvgDevice& svg, const std::string& path, std::string* error) {
  if (svg.width() <= 0 || svg.height() <= 0) {
    if (error) *error = "cannot write an empty drawing to " + path;
    return false;
  }
  return out::write_whole_file(path, svg.document(), error);
}

bool write_svg(const SvgDevice& svg, const out::FolderEntry& at, std::string* error) {
  if (svg.width() <= 0 || svg.height() <= 0) {
    if (error) *error = "cannot write an empty drawing to " + at.shown;
    return false;
  }
  return out::write_whole_file_at(at, svg.document(), error);
}

}  // namespace gdi
