// rorezivi-cli glyphs: both built-in fonts on one sheet, drawn by the program's own glyph
// drawing, so that a person can judge every glyph.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "offscreen/glyph.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"

namespace {

constexpr int kText = 15, kLabel = 14, kSample = 11, kFrame = 10;

// A line of glyphs, one cell width (8 grid cells) apart.
void line(gdi::Framebuffer& fb, bool raster, std::string_view codes, int left, int top, int scale,
          int c) {
  for (size_t i = 0; i < codes.size(); ++i)
    offscreen::draw_glyph(fb, uint8_t(codes[i]), raster, left + int(i) * 8 * scale, top, scale, c);
}

// The codes of a UTF-8 text in the fonts' DOS code page; ё, which the fonts lack, as е.
std::string dos_codes(std::string_view u) {
  std::string out = cp::utf8_to_cp866(u);
  for (char& c : out) {
    if (c == '\xF1') c = '\xA5';
    if (c == '\xF0') c = '\x85';
  }
  return out;
}

void usage(FILE* out) {
  std::fputs(catalogue::text(
                 "usage: rorezivi-cli glyphs [-q] -o SHEET.png\n"
                 "\n"
                 "Draws the 224 glyphs of the stroke font and of the raster font in a grid\n"
                 "labelled with their codes, a sample line of Russian and English text in each\n"
                 "font and a box-drawing frame, and writes the sheet as a PNG file (SHEET.png\n"
                 "ends in .png, or is - for standard output, a device or a FIFO).\n"
                 "\n"
                 "  -o, --output SHEET.png  where the sheet is written (required)\n"
                 "  -q, --quiet             tell no errors: only the exit status tells\n"
                 "  -h, --help              show this help\n"
                 "\n"
                 "exit status: 0 written, 2 bad arguments or a sheet that cannot be written\n"),
             out);
}

}  // namespace

int cli_glyphs(int argc, char** argv) {
  const char* out = nullptr;
  // Every word is -o with its sheet or the help; anything else is unexpected.
  bool quiet = false;
  const Option options[] = {
      {"-o", "--output", opt::path(&out), to_translate("needs a file name"), nullptr,
       to_translate("-o SHEET.png is needed")},
      {"-q", "--quiet", opt::flag(&quiet)},
  };
  std::vector<const char*> none;
  const int status = read_arguments({.name = "glyphs",
                                     .options = options,
                                     .usage = usage,
                                     .fewest = 0,
                                     .most = 0,
                                     .unknown = to_translate("unexpected argument")},
                                    argc, argv, none);
  if (status >= 0) return status;
  if (quiet) be_quiet();
  const ImageFormat png[] = {ImageFormat::png};
  ImageFormat format = ImageFormat::png;
  std::string error;
  if (!choose_output_format(out, nullptr, png, &format, &error))
    return complain_try_help("glyphs", "%s", error.c_str());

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
          offscreen::draw_glyph(fb, uint8_t(code), true, left, gt, kScale, kText);
        } else {
          // Stroke cells are points of the grid: column c at c * scale, row r at (15 - r)
          // * scale below the anchor, so the glyph sits half a cell into the grey box.
          offscreen::draw_glyph(fb, uint8_t(code), false, left + kScale / 2, gt + kScale / 2,
                                kScale, kText);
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

  if (!gdi::write_png(fb, out, &error)) {
    complain("glyphs", "%s", error.c_str());  // names the file
    return kExitUsage;
  }
  return kExitOk;
}
