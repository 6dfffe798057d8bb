// The raster-font rule and how work_rastr keeps item 315 and matr in step with it.
#include <gtest/gtest.h>

#include "paint_fixture.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "shell/commands.h"

namespace rendertest {
namespace {

using RasterRule = Paint;

// Both limits are inclusive: widths 580 to 790 and heights 410 to 620 pass, so 580 passes and 579
// fails at the same rule. All four corners of that rectangle are tried. Only 480-row pictures can
// pass: a 350-row or 200-row one fails even at 640x480.
TEST_F(RasterRule, BoundsOfThePictureArea) {
  struct Case {
    int height, cx, cy, ok;
  };
  const Case cases[] = {
      {zo::kVga, 640, 480, 1}, {zo::kVga, 580, 410, 1}, {zo::kVga, 790, 620, 1},
      {zo::kVga, 579, 480, 0}, {zo::kVga, 791, 480, 0}, {zo::kVga, 640, 409, 0},
      {zo::kVga, 640, 621, 0}, {zo::kVga, 580, 620, 1}, {zo::kVga, 790, 410, 1},
      {zo::kEga, 640, 480, 0}, {zo::kEga, 640, 350, 0}, {zo::kCga, 640, 480, 0},
      {zo::kCga, 640, 200, 0},
  };
  for (const Case& c : cases) {
    load(picture(c.height));
    View v;
    v.cx = c.cx, v.cy = c.cy;
    paint(v);  // the area is judged as the paint computed it
    EXPECT_EQ(tst_rastr(), c.ok) << c.height << " " << c.cx << "x" << c.cy;
  }
}

// Sets the globals by hand instead of painting, so each missing condition is tried alone. Every
// load here restores the picture fields that the step before it spoiled.
TEST_F(RasterRule, NoPictureOrNoPaintYet) {
  load(vga());
  dx = 0, dy = 0;
  EXPECT_EQ(tst_rastr(), 0) << "before the first paint";
  dx = 640, dy = 480;
  EXPECT_EQ(tst_rastr(), 1);
  FileSize = 0;
  EXPECT_EQ(tst_rastr(), 0) << "no picture";
  load(vga());
  f_ymax = 0;
  EXPECT_EQ(tst_rastr(), 0) << "a record without a height";
  load(vga());
  dx = -640;
  EXPECT_EQ(tst_rastr(), 0) << "negative sizes fail";
}

// Gives work_rastr a real menu to change without creating a window. The raster item starts greyed,
// so the first passing case has to enable it.
class MenuItem315 : public Paint {
 protected:
  void SetUp() override {
    Paint::SetUp();
    static const res::MenuLine lines[] = {
        {0, res::MenuKind::popup, "Options", 0, 0},
        {1, res::MenuKind::item, "Thin", IDM_THIN, MF_CHECKED},
        {1, res::MenuKind::item, "Raster", IDM_RASTER, MF_GRAYED | MF_DISABLED},
    };
    menu_ = win::create_menu(res::Menu{"TEST_MENU", lines});
    ASSERT_NE(menu_, 0u);
    // An invented handle, used just as the key that ties the menu to hWnd. TearDown has to undo
    // that tie before the menu is destroyed.
    hWnd = 0x7777;
    win::set_window_menu(hWnd, menu_);
  }
  void TearDown() override {
    win::forget_window_menu(hWnd);
    win::destroy_menu(menu_);
    hWnd = 0;
    Paint::TearDown();
  }
  UINT flags() const {
    const win::MenuItem* item = win::find_menu_item(menu_, IDM_RASTER);
    // A lost item gives 0xFFFF, which no case expects; returning 0 would look like an enabled,
    // unchecked item.
    return item ? item->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED) : 0xFFFF;
  }
  HMENU menu_ = 0;
};

TEST_F(MenuItem315, FollowsTheRule) {
  struct Case {
    const char* what;
    int loaded, cx, cy, matr_before;
    int result, matr_after;
    UINT flags;
  };
  const Case cases[] = {
      {"passes, raster font off", 1, 640, 480, 0, 1, 0, 0},
      {"passes, raster font on", 1, 640, 480, 1, 1, 1, MF_CHECKED},
      {"fails: matr cleared, greyed", 1, 320, 240, 1, 0, 0, MF_GRAYED | MF_DISABLED},
      {"no picture: greyed", 0, 640, 480, 1, 0, 0, MF_GRAYED | MF_DISABLED},
  };
  // The menu is not reset between rows, so each row also checks that the flags of the previous one
  // are replaced: the third must drop the check mark the second left.
  for (const Case& c : cases) {
    if (c.loaded) load(vga());
    else unload();
    dx = c.cx, dy = c.cy;
    matr = int16_t(c.matr_before);
    EXPECT_EQ(work_rastr(), c.result) << c.what;
    EXPECT_EQ(matr, c.matr_after) << c.what;
    EXPECT_EQ(flags(), c.flags) << c.what;
  }
  // The other items are left alone.
  EXPECT_TRUE(win::find_menu_item(menu_, IDM_THIN)->checked());
}

// Shrinking below the bounds clears matr at the next paint; growing back enables the item
// again but leaves the raster font off.
TEST_F(MenuItem315, ShrinkAndGrowBack) {
  load(vga().character(100, 100, 'A'));
  View v;
  v.matr = 1;
  paint(v);
  EXPECT_EQ(matr, 1);
  EXPECT_EQ(flags(), UINT(MF_CHECKED));
  v.cx = 320, v.cy = 240;
  std::string small = paint(v);
  EXPECT_EQ(matr, 0);
  EXPECT_NE(small.find("P 0 ffffff\n"), std::string::npos) << "the stroke font is used";
  EXPECT_EQ(flags(), UINT(MF_GRAYED | MF_DISABLED));
  v.cx = 640, v.cy = 480;
  apply(v);
  // v still carries matr = 1 from the start of the test, so the variable is cleared by hand and
  // the last paint gets a View of its own.
  matr = 0;
  paint({640, 480, 1, 1, 0, 0, 1, 0});
  EXPECT_EQ(matr, 0);
  EXPECT_EQ(flags(), 0u);
}

}  // namespace
}  // namespace rendertest
