// Writes the desktop's icons from the program's own icon resource "DoDudiZeza": the
// application icon and the ZO document icon, as PNGs of the theme's sizes and as scalable
// SVGs, into a hicolor tree:
//   make-icons OUT_DIR APP_NAME DOCUMENT_NAME
//   -> OUT_DIR/hicolor/NxN/apps/APP_NAME.png, OUT_DIR/hicolor/scalable/apps/APP_NAME.svg,
//      OUT_DIR/hicolor/NxN/mimetypes/DOCUMENT_NAME.png, .../scalable/mimetypes/DOCUMENT_NAME.svg
//   make-icons --windows OUT_DIR
//   -> OUT_DIR/rorezivi.ico and OUT_DIR/rorezivi-document.ico, the same two icons in every
//      size, for the resources of the Windows viewer
// Every size but 16 and 24 is computed here from the design in the resources; those two are
// drawn by hand for their size (hand_icons.inc), since a shrunk drawing blurs there.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hand_icons.h"
#include "platform/output/output_file.h"
#include "platform/user/user.h"
#include "platform/utf8_path.h"
#include "resources/resources.h"

namespace fs = std::filesystem;

namespace {

const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// An RGBA image, 4 bytes a pixel, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
  void fill_rect(int l, int t, int r, int b, COLORREF c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        uint8_t* p = at(x, y);
        p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c), p[3] = 255;
      }
  }
};

using res::icon_background;
using res::icon_colour;

// The icon's cells drawn `scale` pixels each with its top-left corner at (left, top); the
// background cells are left as they are (transparent on a new image).
void draw_icon(Image& img, const res::Icon& icon, int left, int top, int scale) {
  const std::vector<bool> background = icon_background(icon);
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      if (!background[size_t(y) * icon.width + x])
        img.fill_rect(left + x * scale, top + y * scale, left + (x + 1) * scale,
                      top + (y + 1) * scale, icon_colour(icon, x, y));
}

// Resampled to size x size: every target pixel is the average of the source area it covers
// (weighted by the covered fraction), so whole multiples replicate pixels exactly and
// smaller sizes keep every cell's share of colour.
Image resample(const Image& src, int size) {
  Image out(size, size);
  for (int ty = 0; ty < size; ++ty)
    for (int tx = 0; tx < size; ++tx) {
      // The target pixel spans [tx*W/size, (tx+1)*W/size) in source pixels; in units of
      // 1/size of a source pixel that is [tx*W, (tx+1)*W).
      const int64_t x0 = int64_t(tx) * src.width, x1 = x0 + src.width;
      const int64_t y0 = int64_t(ty) * src.height, y1 = y0 + src.height;
      int64_t sum[4] = {0, 0, 0, 0}, total = 0;
      for (int sy = int(y0 / size); sy * int64_t(size) < y1; ++sy) {
        const int64_t wy = std::min<int64_t>(y1, (sy + 1) * int64_t(size)) -
                           std::max<int64_t>(y0, sy * int64_t(size));
        for (int sx = int(x0 / size); sx * int64_t(size) < x1; ++sx) {
          const int64_t wx = std::min<int64_t>(x1, (sx + 1) * int64_t(size)) -
                             std::max<int64_t>(x0, sx * int64_t(size));
          const uint8_t* p = src.at(sx, sy);
          const int64_t w = wx * wy;
          // Colour weighted by opacity, so transparent pixels lend no colour to the edge.
          for (int c = 0; c < 3; ++c) sum[c] += int64_t(p[c]) * p[3] * w;
          sum[3] += int64_t(p[3]) * w;
          total += w;
        }
      }
      uint8_t* q = out.at(tx, ty);
      if (sum[3] > 0)
        for (int c = 0; c < 3; ++c) q[c] = uint8_t((sum[c] + sum[3] / 2) / sum[3]);
      q[3] = uint8_t((sum[3] + total / 2) / total);
    }
  return out;
}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The image as a PNG file; empty when libpng fails.
std::vector<uint8_t> png_bytes(const Image& img) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, append_bytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y) png_write_row(png, img.at(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Each file is written whole or not at all, so an interrupted build leaves no half icon
// that looks newer than its source.
template <typename Bytes>
bool write_file(const Bytes& bytes, const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string error = "nothing to write in " + utf8_path::to_utf8(path);
  if (bytes.empty() || !out::write_whole_file(utf8_path::to_utf8(path), bytes, &error)) {
    std::fprintf(stderr, "make-icons: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool write_png(const Image& img, const fs::path& path) { return write_file(png_bytes(img), path); }

// The images as one icon file of Windows: its directory, then each image as a PNG (which
// every Windows since Vista reads at any size), the smallest first.
std::vector<uint8_t> ico_bytes(const std::vector<Image>& images) {
  std::vector<uint8_t> out;
  auto u16 = [&](size_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](size_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  std::vector<std::vector<uint8_t>> pngs;
  for (const Image& img : images) pngs.push_back(png_bytes(img));
  u16(0), u16(1), u16(images.size());  // reserved, an icon, the count
  size_t at = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    if (pngs[i].empty()) return {};
    // Width and height of 256 are written 0; no palette; one plane of 32 bits.
    out.push_back(uint8_t(images[i].width & 0xFF)), out.push_back(uint8_t(images[i].height & 0xFF));
    out.push_back(0), out.push_back(0);
    u16(1), u16(32), u32(pngs[i].size()), u32(at);
    at += pngs[i].size();
  }
  for (const std::vector<uint8_t>& png : pngs) out.insert(out.end(), png.begin(), png.end());
  return out;
}

bool write_text(const std::string& text, const fs::path& path) { return write_file(text, path); }

std::string hex(COLORREF c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

// The icon's cells as rectangles, one per run of one colour in a row, in icon units; the
// background is left out.
std::string icon_rects(const res::Icon& icon) {
  const std::vector<bool> background = icon_background(icon);
  auto cell = [&](int x, int y) { return background[size_t(y) * icon.width + x]; };
  std::ostringstream s;
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width;) {
      const COLORREF c = icon_colour(icon, x, y);
      const bool clear = cell(x, y);
      int run = 1;
      while (x + run < icon.width && cell(x + run, y) == clear &&
             (clear || icon_colour(icon, x + run, y) == c))
        ++run;
      if (clear) {
        x += run;
        continue;
      }
      s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
        << hex(c) << "\"/>\n";
      x += run;
    }
  return s.str();
}

std::string svg_open(const res::Icon& icon) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << icon.width * 8
    << "\" height=\"" << icon.height * 8 << "\" viewBox=\"0 0 " << icon.width << " " << icon.height
    << "\" shape-rendering=\"crispEdges\">\n";
  return s.str();
}

// The document: a white sheet with a folded top-right corner and a grey edge, in a grid of
// 32 units, with the program's icon on it. Units are the icon's own cells.
constexpr int kGrid = 32;
constexpr int kSheetLeft = 4, kSheetRight = 28, kSheetTop = 1, kSheetBottom = 31, kFold = 7;
constexpr int kPictureLeft = 7, kPictureTop = 10, kPictureCells = 18;  // icon at 18/32 scale

std::string document_svg(const res::Icon& icon) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"256\" height=\"256\""
    << " viewBox=\"0 0 " << kGrid << " " << kGrid << "\">\n"
    << "<path d=\"M" << kSheetLeft << ".5 " << kSheetTop << ".5H" << kSheetRight - kFold << ".5L"
    << kSheetRight << ".5 " << kSheetTop + kFold << ".5V" << kSheetBottom << ".5H" << kSheetLeft
    << ".5Z\" fill=\"#ffffff\" stroke=\"#808080\" stroke-width=\"1\"/>\n"
    << "<path d=\"M" << kSheetRight - kFold << ".5 " << kSheetTop << ".5V" << kSheetTop + kFold
    << ".5H" << kSheetRight << ".5\" fill=\"#c0c0c0\" stroke=\"#808080\" stroke-width=\"1\"/>\n"
    << "<g transform=\"translate(" << kPictureLeft << " " << kPictureTop << ") scale("
    << double(kPictureCells) / icon.width << ")\" shape-rendering=\"crispEdges\">\n"
    << icon_rects(icon) << "</g>\n</svg>\n";
  return s.str();
}

// The same document drawn at 256 pixels (8 per unit), the source the PNG sizes come from.
Image document_image(const res::Icon& icon) {
  constexpr int u = 256 / kGrid;
  const COLORREF edge = RGB(128, 128, 128), paper = RGB(255, 255, 255), fold = RGB(192, 192, 192);
  Image img(256, 256);
  for (int y = kSheetTop; y <= kSheetBottom; ++y)
    for (int x = kSheetLeft; x <= kSheetRight; ++x) {
      // Cells above the fold's diagonal are cut away.
      const int from_corner = (x - (kSheetRight - kFold)) - (y - kSheetTop);
      if (from_corner > 0) continue;
      const bool on_edge = x == kSheetLeft || x == kSheetRight || y == kSheetTop ||
                           y == kSheetBottom || from_corner == 0;
      const bool in_fold = x >= kSheetRight - kFold && y <= kSheetTop + kFold;
      const bool fold_edge = in_fold && (x == kSheetRight - kFold || y == kSheetTop + kFold);
      img.fill_rect(x * u, y * u, (x + 1) * u, (y + 1) * u,
                    on_edge || fold_edge ? edge
                    : in_fold            ? fold
                                         : paper);
    }
  // 18 cells of 8 pixels = 144 pixels: the icon at 4.5 pixels a cell, drawn at 9 on a
  // double-size canvas and halved with the rest.
  Image picture(icon.width * 9, icon.height * 9);
  draw_icon(picture, icon, 0, 0, 9);
  Image half = resample(picture, kPictureCells * u);
  // Laid over the paper: where the icon is transparent the sheet shows.
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      const uint8_t* p = half.at(x, y);
      uint8_t* q = img.at(kPictureLeft * u + x, kPictureTop * u + y);
      for (int c = 0; c < 3; ++c) q[c] = uint8_t((p[c] * p[3] + q[c] * (255 - p[3]) + 127) / 255);
    }
  return img;
}

// The icon of that folder and size drawn by hand, or none.
const hand::HandIcon* hand_drawn(const std::string& kind, int size) {
  for (const hand::HandIcon& icon : hand::hand_icons)
    if (kind == icon.kind && size == icon.size) return &icon;
  return nullptr;
}

Image hand_image(const hand::HandIcon& icon) {
  Image img(icon.size, icon.size);
  for (int y = 0; y < icon.size; ++y)
    for (int x = 0; x < icon.size; ++x) {
      const hand::HandColour& c = hand::colour_of(icon.rows[y][x]);
      uint8_t* p = img.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return img;
}

// The image of that folder at that size: the hand drawing at 16 and 24 pixels (hand_icons.h
// fails the build when one is missing), the source resampled at every other size.
Image icon_at(const std::string& kind, int size, const Image& source) {
  const hand::HandIcon* drawn = hand_drawn(kind, size);
  return drawn ? hand_image(*drawn) : resample(source, size);
}

}  // namespace

int main(int argc, char** argv) {
  const bool windows = argc == 3 && std::string(argv[1]) == "--windows";
  if (argc != 4 && !windows) {
    std::fprintf(stderr,
                 "usage: make-icons OUT_DIR APP_NAME DOCUMENT_NAME\n"
                 "       make-icons --windows OUT_DIR\n");
    return 2;
  }
  const res::Icon* icon = nullptr;
  for (const res::Icon& i : program_resources().icons)
    if (std::string(i.name) == "DoDudiZeza") icon = &i;
  if (!icon) {
    std::fprintf(stderr, "make-icons: no icon DoDudiZeza in the resources\n");
    return 1;
  }

  Image app_source(icon->width, icon->height);
  draw_icon(app_source, *icon, 0, 0, 1);
  const Image document_source = document_image(*icon);

  if (windows) {
    const fs::path out = utf8_path::to_path(argv[2]);
    std::vector<Image> apps, documents;
    for (int size : kSizes) {
      apps.push_back(icon_at("apps", size, app_source));
      documents.push_back(icon_at("mimetypes", size, document_source));
    }
    const bool ok = write_file(ico_bytes(apps), out / "rorezivi.ico") &&
                    write_file(ico_bytes(documents), out / "rorezivi-document.ico");
    return ok ? 0 : 1;
  }
  const fs::path out = utf8_path::to_path(argv[1]) / "hicolor";
  const std::string app = argv[2], document = argv[3];
  bool ok = true;
  for (int size : kSizes) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    ok &= write_png(icon_at("apps", size, app_source), out / dir / "apps" / (app + ".png"));
    ok &= write_png(icon_at("mimetypes", size, document_source),
                    out / dir / "mimetypes" / (document + ".png"));
  }
  ok &= write_text(svg_open(*icon) + icon_rects(*icon) + "</svg>\n",
                   out / "scalable" / "apps" / (app + ".svg"));
  ok &= write_text(document_svg(*icon), out / "scalable" / "mimetypes" / (document + ".svg"));
  if (!ok) {
    std::fprintf(stderr, "make-icons: cannot write the icons under %s\n",
                 utf8_path::to_utf8(out).c_str());
    return 1;
  }
  return 0;
}
