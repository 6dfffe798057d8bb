// A glyph drawn on its own: the font's pixels scaled in the program's palette, the stroke
// font through the picture grid, the paint state put back, and arguments out of range.
#include <gtest/gtest.h>

#include <vector>

#include "fonts/font2.h"
#include "offscreen/glyph.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/device.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/trace.h"
#include "render/drawlines.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "zowrite.h"

namespace {

constexpr COLORREF kGround = RGB(1, 2, 3);

class OffscreenGlyph : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program();
    gdi::reset_object_stats();
  }
  void TearDown() override { reset_program(); }
};

// Every bit of the raster glyph is a scale x scale block in the colour's value of the normal
// palette, whatever the view's palette; clear bits leave the ground as it was.
TEST_F(OffscreenGlyph, RasterPixelsAreScaledBlocksInThePalette) {
  invers = 1;
  struct Case {
    uint8_t code;
    int scale, colour;
    COLORREF value;
  };
  const Case cases[] = {
      {'A', 1, 15, RGB(255, 255, 255)},
      {0x8F, 3, 1, RGB(0, 0, 160)},   // П
      {0xDB, 2, 8, RGB(60, 60, 60)},  // the full block
      {'g', 4, 14, RGB(255, 255, 15)},
  };
  for (const Case& c : cases) {
    const int left = 5, top = 7;
    gdi::Framebuffer fb(8 * c.scale + 10, 16 * c.scale + 14, kGround);
    ASSERT_TRUE(offscreen::draw_glyph(fb, c.code, true, left, top, c.scale, c.colour));
    int set = 0;
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        const int col = (x - left) / c.scale, row = (y - top) / c.scale;
        const bool inside = x >= left && y >= top && col < 8 && row < 16;
        const bool bit =
            inside && (font2[size_t(c.code - 32) * 16 + size_t(row)] & (0x80 >> col)) != 0;
        ASSERT_EQ(fb.pixel(x, y), bit ? c.value : kGround)
            << int(c.code) << " at " << x << "," << y;
        set += bit;
      }
    EXPECT_GT(set, 0) << int(c.code);
  }
}

// A stroke glyph keeps to its grid: columns 0..7 at `scale` pixels, rows 15 down to 0 below
// the anchor, widened by the pen; it paints only the colour's value.
TEST_F(OffscreenGlyph, StrokeGlyphKeepsToItsGridInTheColour) {
  struct Case {
    uint8_t code;
    int scale;
  };
  const Case cases[] = {{'A', 2}, {'W', 4}, {0x9F, 3}, {0xC5, 4}};  // A W Я ┼
  for (const Case& c : cases) {
    const int left = 20, top = 20;
    gdi::Framebuffer fb(8 * c.scale + 40, 16 * c.scale + 40, kGround);
    ASSERT_TRUE(offscreen::draw_glyph(fb, c.code, false, left, top, c.scale, 12));
    const int reach = offscreen::kGlyphStrokeWidth;
    int painted = 0;
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        if (fb.pixel(x, y) == kGround) continue;
        ++painted;
        EXPECT_EQ(fb.pixel(x, y), RGB(255, 15, 15)) << int(c.code) << " at " << x << "," << y;
        EXPECT_TRUE(x >= left - reach && x <= left + 7 * c.scale + reach && y >= top - reach &&
                    y <= top + 15 * c.scale + reach)
            << int(c.code) << " at " << x << "," << y;
      }
    EXPECT_GT(painted, 0) << int(c.code);
  }
  EXPECT_EQ(gdi::object_stats().live_pens(), 0);
  EXPECT_EQ(gdi::object_stats().selected_deletes, 0);
  EXPECT_EQ(gdi::object_stats().bad_handles, 0);
}

// The glyph leaves the loaded picture, its view and the state of its last paint as they
// were: a paint again draws exactly what it drew before.
TEST_F(OffscreenGlyph, PaintStateAndRecordArePutBack) {
  zo::Writer w = zo::Writer::new_format(zo::kEga, 0, "ZOTEST", "glyph");
  w.colour(9).polyline({{0, 0}, {31999, 24000}});
  w.colour(3).character(16000, 12000, 'A');
  ASSERT_EQ(offscreen::load(w.bytes()), offscreen::Load::loaded);
  offscreen::ViewOptions o;
  o.invers = 1;
  o.propor = 1;
  o.width = 700;
  gdi::TraceDevice before;
  offscreen::paint(o, offscreen::Targets{nullptr, {}, {&before}});
  const int16_t ymax = f_ymax, inverse = invers, raster = matr;
  const int32_t width = dx, height = dy;

  gdi::Framebuffer sheet(100, 100);
  for (bool font_raster : {true, false})
    ASSERT_TRUE(offscreen::draw_glyph(sheet, 'Z', font_raster, 10, 10, 3, 14));

  EXPECT_EQ(f_ymax, ymax);
  EXPECT_EQ(invers, inverse);
  EXPECT_EQ(matr, raster);
  EXPECT_EQ(dx, width);
  EXPECT_EQ(dy, height);
  gdi::TraceDevice again;
  offscreen::paint_again(offscreen::Targets{nullptr, {}, {&again}});
  EXPECT_EQ(again.text(), before.text());
  EXPECT_EQ(gdi::object_stats().live_pens(), 0);
}

TEST_F(OffscreenGlyph, ArgumentsOutOfRangeDrawNothing) {
  struct Case {
    const char* what;
    int code, left, top, scale, colour;
  };
  const Case cases[] = {
      {"a control code", 31, 0, 0, 1, 15},
      {"colour 16", 'A', 0, 0, 1, 16},
      {"colour -1", 'A', 0, 0, 1, -1},
      {"scale 0", 'A', 0, 0, 0, 15},
      {"scale 65", 'A', 0, 0, 65, 15},
      {"left beyond 16 bits", 'A', 40000, 0, 1, 15},
      {"top beyond 16 bits", 'A', 0, -40000, 1, 15},
  };
  for (const Case& c : cases)
    for (bool font_raster : {true, false}) {
      gdi::Framebuffer fb(40, 40, kGround);
      EXPECT_FALSE(
          offscreen::draw_glyph(fb, uint8_t(c.code), font_raster, c.left, c.top, c.scale, c.colour))
          << c.what;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(fb.pixel(x, y), kGround) << c.what;
    }
  EXPECT_EQ(gdi::object_stats().pens_created, 0);
}

}  // namespace
