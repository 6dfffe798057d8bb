// rorezivi-cli glyphs: both built-in fonts on one sheet, drawn by the program's own glyph
// drawing, so that a person can judge every glyph.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/output/png.h"
#include "render/drawlines.h"
#include "render/glyphs.h"
#include "render/paint_state.h"
#include "shell/settings.h"

namespace {

// Draws every pixel as a square block, for the raster font at a size one can judge.
class ScaledDevice final : public gdi::Device {
 public:
  ScaledDevice(gdi::Framebuffer& fb, int left, int top, int scale)
      : fb_(fb), left_(left), top_(top), scale_(scale) {}
  void rectangle(int, int, int, int, const gdi::Pen&, const gdi::Brush&) override {}
  void move_to(int, int) override {}
  void line_to(int, int, int, int, const gdi::Pen&) override {}
  void set_pixel(int x, int y, COLORREF c) override {
    int l = left_ + x * scale_, t = top_ + y * scale_;
    fb_.fill_rect(l, t, l + scale_, t + scale_, c);
  }

 private:
  gdi::Framebuffer& fb_;
  int left_, top_, scale_;
};

constexpr int kText = 15, kLabel = 14, kSample = 11, kFrame = 10;

// The pens and palette entries glyph drawing uses, made once for the whole sheet.
struct Pens {
  explicit Pens(int stroke_width) {
    const COLORREF colours[16] = {
        RGB(0, 0, 0),     RGB(0, 0, 160),    RGB(0, 160, 0),    RGB(0, 160, 160),
        RGB(160, 0, 0),   RGB(160, 0, 160),  RGB(160, 160, 0),  RGB(160, 160, 160),
        RGB(60, 60, 60),  RGB(15, 15, 255),  RGB(15, 255, 15),  RGB(15, 255, 255),
        RGB(255, 15, 15), RGB(255, 15, 255), RGB(255, 255, 15), RGB(255, 255, 255)};
    for (int i = 0; i < 16; ++i) {
      col[i] = colours[i];
      hpen[i] = CreatePen(PS_SOLID, 1, col[i]);
      hpen_char[i] = CreatePen(PS_SOLID, stroke_width, col[i]);
    }
  }
  ~Pens() {
    for (int i = 0; i < 16; ++i) {
      DeleteObject(hpen[i]);
      DeleteObject(hpen_char[i]);
    }
  }
};

// One glyph with its cell's top-left corner at (left, top), `scale` pixels per cell of the
// 8 x 16 grid, in colour index c.
void glyph(gdi::Framebuffer& fb, bool raster, uint8_t code, int left, int top, int scale, int c) {
  curr_col = int16_t(c);
  xx_o = yy_o = -1;
  matr = raster ? 1 : 0;
  if (raster) {
    ScaledDevice scaled(fb, left, top, scale);
    HDC dc = gdi::create_dc({&scaled});
    x0 = 0, y0 = 0, dx = 32000, dy = 24000;  // one picture unit, one pixel
    draw_char(dc, code, 0, 0);
    gdi::release_dc(dc);
  } else {
    HDC dc = gdi::create_dc({&fb});
    SelectObject(dc, hpen[c]);
    // A 480-row picture's grid: 50 units a cell both ways.
    x0 = int16_t(left), y0 = int16_t(top), dx = 640 * scale, dy = 480 * scale;
    draw_char(dc, code, 0, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    gdi::release_dc(dc);
  }
}

// A line of glyphs, one cell width (8 grid cells) apart.
void line(gdi::Framebuffer& fb, bool raster, std::string_view codes, int left, int top, int scale,
          int c) {
  for (size_t i = 0; i < codes.size(); ++i)
    glyph(fb, raster, uint8_t(codes[i]), left + int(i) * 8 * scale, top, scale, c);
}

// The codes of a UTF-8 text in the fonts' DOS code page; ё, which the fonts lack, as е.
std::string dos_codes(std::string_view u) {
  std::string out;
  for (size_t i = 0; i < u.size();) {
    unsigned char b = static_cast<unsigned char>(u[i]);
    if (b < 0x80) {
      out += char(b);
      ++i;
      continue;
    }
    char32_t c = char32_t(b & 0x1F) << 6 | char32_t(static_cast<unsigned char>(u[i + 1]) & 0x3F);
    i += 2;
    if (c == 0x0451) c = 0x0435;
    if (c == 0x0401) c = 0x0415;
    if (c >= 0x0410 && c <= 0x043F) out += char(0x80 + (c - 0x0410));
    else if (c >= 0x0440 && c <= 0x044F) out += char(0xE0 + (c - 0x0440));
    else out += '?';
  }
  return out;
}

void usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli glyphs -o SHEET.png\n"
               "\n"
               "Draws the 224 glyphs of the stroke font and of the raster font in a grid\n"
               "labelled with their codes, a sample line of Russian and English text in each\n"
               "font and a box-drawing frame, and writes the sheet as a PNG file.\n");
}

}  // namespace

int cli_glyphs(int argc, char** argv) {
  const char* out = nullptr;
  // Every word is -o with its sheet or the help; anything else is unexpected.
  const Option options[] = {
      {"-o", nullptr, opt::path(&out), nullptr, nullptr, "-o SHEET.png is needed"},
  };
  std::vector<const char*> none;
  const int status = read_arguments({.name = "glyphs",
                                     .options = options,
                                     .usage = usage,
                                     .double_dash = false,
                                     .fewest = 0,
                                     .most = 0,
                                     .unknown = "unexpected argument"},
                                    argc, argv, none);
  if (status >= 0) return status;

  // Glyph drawing reads the record's screen height for the stroke rows.
  const int16_t saved_ymax = f_ymax;
  f_ymax = 479;

  constexpr int kScale = 4;                      // pixels per grid cell in the tables
  constexpr int kCellW = 8 * kScale + 20;        // glyph, then room between columns
  constexpr int kCellH = 16 * kScale + 16 + 10;  // label, glyph, gap
  constexpr int kMargin = 24;
  constexpr int kPanelW = 16 * kCellW;
  constexpr int kTop = 40;
  constexpr int kTablesH = 14 * kCellH;
  constexpr int kWidth = 2 * kPanelW + 3 * kMargin;
  constexpr int kSamplesTop = kTop + kTablesH + 20;
  constexpr int kHeight = kSamplesTop + 2 * (20 + 40 + 40) + 5 * 32 + kMargin;

  gdi::Framebuffer fb(kWidth, kHeight, RGB(0, 0, 0));
  {
    Pens pens(2);
    for (int f = 0; f < 2; ++f) {
      bool raster = f == 1;
      int panel = kMargin + f * (kPanelW + kMargin);
      line(fb, true, raster ? "font2: raster font, 8 x 16 pixels" : "symbset: stroke font", panel,
           12, 1, kLabel);
      for (int code = 32; code < 256; ++code) {
        int k = code - 32;
        int left = panel + (k % 16) * kCellW, top = kTop + (k / 16) * kCellH;
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", code);
        line(fb, true, hex, left, top, 1, kLabel);
        // The 8 x 16 cell in dark grey, so that each glyph's place in it shows.
        int gt = top + 16;
        fb.fill_rect(left, gt, left + 8 * kScale, gt + 16 * kScale, RGB(36, 36, 36));
        if (raster) {
          glyph(fb, true, uint8_t(code), left, gt, kScale, kText);
        } else {
          // Stroke cells are points of the grid: column c at c * scale, row r at (15 - r)
          // * scale below the anchor, so the glyph sits half a cell into the grey box.
          glyph(fb, false, uint8_t(code), left + kScale / 2, gt + kScale / 2, kScale, kText);
        }
      }
    }

    const std::string russian =
        dos_codes("Съешь же ещё этих мягких французских булок, да выпей чаю.");
    const std::string english = "The quick brown fox jumps over the lazy dog. 0123456789";
    int y = kSamplesTop;
    for (int f = 0; f < 2; ++f) {
      bool raster = f == 1;
      line(fb, true, raster ? "raster font:" : "stroke font:", kMargin, y, 1, kLabel);
      y += 20;
      line(fb, raster, russian, kMargin, y, 2, kSample);
      y += 40;
      line(fb, raster, english, kMargin, y, 2, kSample);
      y += 40;
    }
    // A small frame of box-drawing glyphs in both fonts, double outside, single inside.
    const std::string frame[5] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                                  "\xBA\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xBF\xBA",
                                  "\xBA\xB3ZO \xB3\xE0\xA8\xE1.\xB3\xBA",
                                  "\xBA\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xD9\xBA",
                                  "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"};
    for (int f = 0; f < 2; ++f)
      for (int r = 0; r < 5; ++r)
        line(fb, f == 1, frame[r], kMargin + f * 260, y + r * 32, 2, kFrame);
  }
  f_ymax = saved_ymax;
  matr = 0;
  dx = dy = 0;

  std::string error;
  if (!gdi::write_png(fb, out, &error)) {
    complain("glyphs", "%s", error.c_str());  // names the file
    return kExitUsage;
  }
  return kExitOk;
}
