// The way in without a window: loading bytes through the openers' checks, and the view that
// the options give the paint.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/framebuffer.h"
#include "platform/kernel.h"
#include "platform/output/trace.h"
#include "render/drawlines.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "zowrite.h"

namespace {

// The picture, the view and the settings are globals of the program, so each test starts from a
// reset and leaves one behind.
class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override { reset_program(); }
  void TearDown() override {
    // Zero lifts the limit. It is lifted before the reset, so that neither the reset nor the next
    // test runs short of memory.
    kernel::set_alloc_limit(0);
    reset_program();
  }
  // A diagonal across the whole grid and a letter in its middle, so that a paint has both a line
  // and text to draw.
  static std::vector<uint8_t> vga() {
    zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "ZOTEST", "offscreen");
    w.colour(12).polyline({{0, 0}, {31999, 24000}});
    w.colour(14).character(16000, 12000, 'A');
    return w.bytes();
  }
};

TEST_F(Offscreen, LoadReplacesThePictureAndAFailureLeavesNone) {
  const std::vector<uint8_t> good = vga();
  // Blocks are counted against this start value, since the program may already hold others. A
  // loaded picture adds exactly one.
  const long blocks_before = kernel::live_blocks();
  ASSERT_EQ(offscreen::load(good, "first.zo"), offscreen::Load::loaded);
  EXPECT_EQ(FileSize, good.size());
  ASSERT_NE(Buffer, nullptr);
  EXPECT_NE(Buffer, good.data()) << "the bytes are copied into the picture's own block";
  EXPECT_EQ(std::memcmp(Buffer, good.data(), good.size()), 0);
  EXPECT_STREQ(nameoffile, "first.zo");
  EXPECT_EQ(kernel::live_blocks(), blocks_before + 1);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    DWORD alloc_limit;
    offscreen::Load expected;
  };
  // A limit of 8 bytes is too small for the good picture, so its load fails for want of memory and
  // is unreadable rather than invalid: the same bytes loaded a moment before.
  const Case cases[] = {
      {"too short", {0, 0, 1}, 0, offscreen::Load::invalid},
      {"empty", {}, 0, offscreen::Load::invalid},
      {"bad height", {0, 0, 0x10, 0x01, 0, 0, 0}, 0, offscreen::Load::invalid},
      {"no block to be had", good, 8, offscreen::Load::unreadable},
  };
  for (const Case& c : cases) {
    // Each case starts with a picture loaded, so that the failing load has one to drop and a name
    // that must survive.
    ASSERT_EQ(offscreen::load(good, "again.zo"), offscreen::Load::loaded) << c.what;
    kernel::set_alloc_limit(c.alloc_limit);
    EXPECT_EQ(offscreen::load(c.bytes, "bad.zo"), c.expected) << c.what;
    // Lifted at once, or the next round's good load would fail too.
    kernel::set_alloc_limit(0);
    EXPECT_EQ(FileSize, 0u) << c.what;
    EXPECT_EQ(Buffer, nullptr) << c.what;
    EXPECT_STREQ(nameoffile, "again.zo") << c.what << ": a failed load names nothing new";
    // Only a judgement on the bytes sets a fault; a failed allocation says nothing about them.
    if (c.expected == offscreen::Load::invalid) {
      EXPECT_NE(zo_fault, ZoFault::none) << c.what;
    }
    EXPECT_LE(kernel::live_blocks(), blocks_before + 1) << c.what << ": the old block is freed";
  }
  // After the last case nothing may be left over, so the count returns to its start value.
  offscreen::unload();
  EXPECT_EQ(kernel::live_blocks(), blocks_before);
  EXPECT_EQ(FileSize, 0u);
}

// The settings the options ask for, reached through the command handler, and the raster
// font only where the first paint's picture area admits it.
TEST_F(Offscreen, OptionsGiveTheView) {
  struct Case {
    const char* what;
    offscreen::ViewOptions options;
    int propor, invers, t_lin, matr;
  };
  // Builds the options in one line so that the table below stays readable; the arguments follow
  // the order of the assignments.
  auto view = [](int w, int h, int propor, int invers, int t_lin, bool raster, bool preset) {
    offscreen::ViewOptions o;
    o.width = w, o.height = h, o.propor = propor, o.invers = invers, o.t_lin = t_lin;
    o.raster = raster, o.preset = preset;
    return o;
  };
  // The raster font is granted at 640 x 480 but not at 320 x 240 or 400 x 300, even when the
  // preset asks for it. The preset replaces the other settings: line setting 16 becomes 1, and the
  // proportional and inverse settings go from 0 to 1.
  const Case cases[] = {
      {"start values", view(640, 480, 0, 0, 1, false, false), 0, 0, 1, 0},
      {"settings", view(640, 480, 1, 1, 7, false, false), 1, 1, 7, 0},
      {"raster where allowed", view(640, 480, 0, 0, 1, true, false), 0, 0, 1, 1},
      {"raster where not allowed", view(320, 240, 0, 0, 1, true, false), 0, 0, 1, 0},
      {"preset overrides the rest", view(640, 480, 0, 0, 16, false, true), 1, 1, 1, 1},
      {"preset where raster is not allowed", view(400, 300, 0, 0, 2, false, true), 1, 1, 1, 0},
  };
  const std::vector<uint8_t> bytes = vga();
  for (const Case& c : cases) {
    // The program is not reset between cases, so the options must also turn settings back: the
    // second case leaves t_lin at 7 and the third expects 1.
    ASSERT_EQ(offscreen::load(bytes), offscreen::Load::loaded);
    gdi::Framebuffer fb(c.options.width, c.options.height);
    gdi::TraceDevice trace;
    offscreen::paint(c.options, offscreen::Targets{&fb, {}, {&trace}});
    EXPECT_EQ(cxClient, c.options.width) << c.what;
    EXPECT_EQ(cyClient, c.options.height) << c.what;
    EXPECT_EQ(propor, c.propor) << c.what;
    EXPECT_EQ(invers, c.invers) << c.what;
    EXPECT_EQ(t_lin, c.t_lin) << c.what;
    EXPECT_EQ(matr, c.matr) << c.what;
    // An empty trace would mean that the settings were made but nothing was painted.
    EXPECT_FALSE(trace.text().empty()) << c.what;
  }
}

// The client area is erased with the class brush before the picture is drawn, and a paint
// again of the same view draws the same.
TEST_F(Offscreen, TheClientAreaIsErasedAndAPaintAgainDrawsTheSame) {
  ASSERT_EQ(offscreen::load(vga()), offscreen::Load::loaded);
  offscreen::ViewOptions o;
  // The height of 480 allows a width of 480 * 4 / 3 = 640, which leaves (800 - 640) / 2 = 80 grey
  // columns on each side.
  o.width = 800, o.height = 480, o.propor = 1;  // a 4:3 area centred: grey at the sides
  gdi::Framebuffer fb(800, 480, RGB(1, 2, 3));
  gdi::TraceDevice trace;
  offscreen::paint(o, offscreen::Targets{&fb, {}, {&trace}});
  // Both corners lie in the side bands, where the picture does not reach. Without the erase they
  // would still hold the framebuffer's first colour.
  EXPECT_EQ(fb.pixel(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(fb.pixel(799, 479), RGB(128, 128, 128));
  EXPECT_EQ(dx, 640);
  // The same paint again gives the same drawing.
  gdi::TraceDevice again;
  // No options are passed: the view is the one the last paint left. Only the trace is attached,
  // and that is enough to compare the drawing calls.
  offscreen::paint_again(offscreen::Targets{nullptr, {}, {&again}});
  EXPECT_EQ(again.text(), trace.text());
}

// The picture area that a paint reports is the one it drew: grey client area around it, the
// picture's background inside it; none without a picture.
TEST_F(Offscreen, PaintReportsThePictureArea) {
  struct Case {
    const char* what;
    int width, height, propor;
    bool loaded;
    offscreen::Area area;
  };
  // The area is the largest 4:3 one that fits, centred, with fractions dropped: 129 * 3 / 4 =
  // 96.75 gives 96 rows, and (129 - 96) / 2 = 16.5 gives top 16. Without the proportional setting
  // it fills the client area whatever its shape.
  const Case cases[] = {
      {"the whole client area", 300, 200, 0, true, {0, 0, 300, 200}},
      {"proportional, wider client", 800, 480, 1, true, {80, 0, 640, 480}},
      {"proportional, taller client", 640, 600, 1, true, {0, 60, 640, 480}},
      {"proportional, square", 129, 129, 1, true, {0, 16, 129, 96}},
      {"no picture", 640, 480, 0, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    if (c.loaded) ASSERT_EQ(offscreen::load(vga()), offscreen::Load::loaded) << c.what;
    else offscreen::unload();
    offscreen::ViewOptions o;
    o.width = c.width, o.height = c.height, o.propor = c.propor;
    gdi::Framebuffer fb(c.width, c.height, RGB(1, 2, 3));
    const offscreen::Area a = offscreen::paint(o, offscreen::Targets{&fb, {}, {}});
    EXPECT_EQ(a.left, c.area.left) << c.what;
    EXPECT_EQ(a.top, c.area.top) << c.what;
    EXPECT_EQ(a.width, c.area.width) << c.what;
    EXPECT_EQ(a.height, c.area.height) << c.what;
    // The empty area has no corners to look at: its last column would be -1.
    if (!c.loaded) continue;
    const COLORREF grey = RGB(128, 128, 128);
    // Two opposite corners fix the area's extent from inside; the neighbours below do so from
    // outside. An area reported a pixel too large would have a grey corner.
    EXPECT_NE(fb.pixel(a.left, a.top), grey) << c.what;
    EXPECT_NE(fb.pixel(a.left + a.width - 1, a.top + a.height - 1), grey) << c.what;
    // The neighbours just outside the area, where the client area has them.
    const int outside[4][2] = {{a.left - 1, a.top},
                               {a.left, a.top - 1},
                               {a.left + a.width, a.top},
                               {a.left, a.top + a.height}};
    for (const auto& p : outside) {
      // An edge that meets the client's edge has no neighbour. At 800 x 480 only columns 79 and
      // 720 are looked at; with the whole client area used, all four points are skipped.
      if (p[0] < 0 || p[1] < 0 || p[0] >= c.width || p[1] >= c.height) continue;
      EXPECT_EQ(fb.pixel(p[0], p[1]), grey) << c.what << " at " << p[0] << "," << p[1];
    }
  }
}

}  // namespace
