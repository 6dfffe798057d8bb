// Export: the client area planned for each size asked for (the program's 4:3 rule for the
// display aspect, the limits), and the image it gives: exactly the picture area that a
// proportional paint of the window makes, on the picture's background or another colour.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "zowrite.h"

namespace {

// Tests exporting a picture as an image in two stages: planning the client area and image size
// from what was asked for, then painting by that plan. The plans are compared with worked sizes
// and refusals; the painted images are compared pixel by pixel with the picture area cut out of an
// ordinary proportional window paint. The loaded picture is state shared by the paint calls rather
// than an argument, so a test loads one before painting and unloads it at the end.
struct PlanCase {
  const char* name;
  int aspect_x, aspect_y, width, height;
  bool box;
  offscreen::ExportPlan want;
};

class ExportPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ExportPlans, TheClientAndTheImage) {
  const PlanCase& c = GetParam();
  offscreen::ViewOptions view;
  view.aspect_x = c.aspect_x;
  view.aspect_y = c.aspect_y;
  offscreen::ExportOptions o;
  o.width = c.width;
  o.height = c.height;
  o.fit_in_box = c.box;
  offscreen::ExportPlan p;
  std::string error;
  // Stops the case here on a refusal, since the plan's fields would then mean nothing.
  ASSERT_TRUE(offscreen::plan_export(view, o, &p, &error)) << error;
  EXPECT_EQ(p.client_width, c.want.client_width);
  EXPECT_EQ(p.client_height, c.want.client_height);
  EXPECT_EQ(p.area_only, c.want.area_only);
  EXPECT_EQ(p.width, c.want.width);
  EXPECT_EQ(p.height, c.want.height);
}

// With one side given, the other follows from 4:3 and the pixel aspect, rounded down: height 601
// gives 601 * 4 / 3 = 801, and width 640 at 38:48 gives 640 * 3 / 4 * 38 / 48 = 380. When the
// height leads, the client may be a little wider than the image, 803 against 800, so the two
// widths are checked apart. area_only is false where no side, or both without a box, are given.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ExportPlans,
    ::testing::Values(
        PlanCase{"window_client", 1, 1, 0, 0, false, {640, 480, false, 640, 480}},
        PlanCase{"width", 1, 1, 800, 0, false, {800, 600, true, 800, 600}},
        PlanCase{"height", 1, 1, 0, 600, false, {803, 600, true, 800, 600}},
        PlanCase{"height_rounded_down", 1, 1, 0, 601, false, {804, 601, true, 801, 601}},
        PlanCase{"both", 1, 1, 800, 800, false, {800, 800, false, 800, 800}},
        PlanCase{"tall_pixels_width", 38, 48, 640, 0, false, {640, 380, true, 640, 380}},
        PlanCase{"tall_pixels_height", 38, 48, 0, 350, false, {592, 350, true, 589, 350}},
        PlanCase{"box_of_wide_area", 1, 1, 128, 128, true, {128, 96, true, 128, 96}},
        PlanCase{"box_of_tall_area", 2, 1, 200, 200, true, {135, 200, true, 133, 200}},
        PlanCase{"largest", 1, 1, 8192, 0, false, {8192, 6144, true, 8192, 6144}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  int aspect_x, aspect_y, width, height;
  const char* says;
};

class ExportRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ExportRefused, ASidePastTheLimitsIsTold) {
  const RefusedCase& c = GetParam();
  offscreen::ViewOptions view;
  view.aspect_x = c.aspect_x;
  view.aspect_y = c.aspect_y;
  offscreen::ExportOptions o;
  o.width = c.width;
  o.height = c.height;
  offscreen::ExportPlan p;
  std::string error;
  EXPECT_FALSE(offscreen::plan_export(view, o, &p, &error));
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
  // Whichever side fails, the message must also name the allowed range.
  EXPECT_NE(error.find("1..8192"), std::string::npos) << error;
}

// The side that follows is the one past the limits: 8000 * 4 / 3 * 2 = 21333, and 6200 * 4 / 3 =
// 8266. At the other end, a width of 1 at 1:32767 gives a height that rounds down to 0.
INSTANTIATE_TEST_SUITE_P(
    Limits, ExportRefused,
    ::testing::Values(RefusedCase{"height_past", 1, 2, 0, 8000, "width would be 21333"},
                      RefusedCase{"width_past", 1, 1, 0, 6200, "width would be 8266"},
                      RefusedCase{"height_below_one", 1, 32767, 1, 0, "height would be 0"},
                      RefusedCase{"height_following_past", 32767, 1, 1000, 0, "height"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that does not open gives an empty vector, without an error from here.
std::vector<uint8_t> sample(const char* name) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture area of a proportional paint of the window, cut out.
gdi::Framebuffer window_area(const offscreen::ViewOptions& view) {
  gdi::Framebuffer client(view.width, view.height);
  const offscreen::Area a = offscreen::paint(view, {&client, {}, {}});
  gdi::Framebuffer area(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) area.set_pixel(x, y, client.pixel(a.left + x, a.top + y));
  return area;
}

struct PaintCase {
  const char* name;
  const char* sample;
  int aspect_x, aspect_y, width, height;  // the image asked for
  int client_width, client_height;        // a window whose proportional area is the same
};

class ExportPaints : public ::testing::TestWithParam<PaintCase> {};

TEST_P(ExportPaints, TheImageIsTheWindowsPictureArea) {
  const PaintCase& c = GetParam();
  ASSERT_EQ(offscreen::load(sample(c.sample)), offscreen::Load::loaded);
  offscreen::ViewOptions view;
  view.aspect_x = c.aspect_x;
  view.aspect_y = c.aspect_y;
  view.t_lin = 2;
  offscreen::ExportOptions o;
  o.width = c.width;
  o.height = c.height;
  offscreen::ExportPlan plan;
  ASSERT_TRUE(offscreen::plan_export(view, o, &plan, nullptr));
  gdi::Framebuffer image(plan.client_width, plan.client_height);
  // The framebuffer is made at the client's size, but its size is compared with the area's below:
  // the paint has to cut it down to the image when the client is wider.
  const offscreen::Exported got = offscreen::paint_export(view, o, plan, {&image, {}, {}});

  view.width = c.client_width;
  view.height = c.client_height;
  // Set only now, after the export: the export must keep the proportions without being told to.
  view.propor = 1;
  const gdi::Framebuffer want = window_area(view);
  ASSERT_EQ(image.width(), want.width());
  ASSERT_EQ(image.height(), want.height());
  // std::equal is given no end for the second range, so the asserts on both sizes must come first.
  EXPECT_TRUE(std::equal(image.pixels().begin(), image.pixels().end(), want.pixels().begin()));
  EXPECT_EQ(got.area.left, 0);
  EXPECT_EQ(got.area.top, 0);
  EXPECT_EQ(got.background, RGB(0, 0, 0));

  // The same with colour 0 in another colour: those pixels alone change.
  o.background = offscreen::Background::colour;
  o.colour = RGB(1, 2, 3);
  gdi::Framebuffer blue(plan.client_width, plan.client_height);
  offscreen::paint_export(view, o, plan, {&blue, {}, {}});
  int changed = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const COLORREF w = want.pixel(x, y);
      ASSERT_EQ(blue.pixel(x, y), w == RGB(0, 0, 0) ? RGB(1, 2, 3) : w) << x << "," << y;
      // Counts the pixels of colour 0. Without any, the comparison above would hold even if the
      // colour asked for were ignored, hence the check that the count is above zero.
      changed += w == RGB(0, 0, 0);
    }
  EXPECT_GT(changed, 0);
  offscreen::unload();
}

// Each window is at least as large as the image: height 301 gives a width of 401 inside 500, and
// 350 at 38:48 gives 589 inside 640. The window paint then has margins at its sides, which
// window_area cuts off.
INSTANTIATE_TEST_SUITE_P(
    Samples, ExportPaints,
    ::testing::Values(PaintCase{"width", "vga_showcase.zo", 1, 1, 400, 0, 400, 300},
                      PaintCase{"height", "ega_roses.zo", 1, 1, 0, 301, 500, 301},
                      PaintCase{"tall_pixels", "cga_star.zo", 38, 48, 0, 350, 640, 350}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportPaints, BothSidesCentreTheAreaOnTheBackground) {
  ASSERT_EQ(offscreen::load(sample("cga_frames.zo")), offscreen::Load::loaded);
  offscreen::ViewOptions view;
  view.invers = 1;
  offscreen::ExportOptions o;
  o.width = 300;
  o.height = 400;
  offscreen::ExportPlan plan;
  ASSERT_TRUE(offscreen::plan_export(view, o, &plan, nullptr));
  gdi::Framebuffer image(plan.client_width, plan.client_height);
  const offscreen::Exported got = offscreen::paint_export(view, o, plan, {&image, {}, {}});
  EXPECT_EQ(got.background, RGB(255, 255, 255));
  EXPECT_EQ(got.area.left, 0);
  EXPECT_EQ(got.area.top, 87);  // (400 - 225) / 2, rounded down
  EXPECT_EQ(got.area.height, 225);
  // The area of 300 * 3 / 4 = 225 rows covers 87 to 311, so 86 and 312 are the background rows
  // that touch it, and 0 and 399 are the outer ones.
  for (int y : {0, 86, 312, 399})
    for (int x = 0; x < 300; ++x) ASSERT_EQ(image.pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
  offscreen::unload();
}

}  // namespace

// A deadline cuts the paint short and says so; a generous one changes nothing of the image.
// The picture is a fan of long lines from a corner, each of them slow at this size.
TEST(ExportPaints, ADeadlineStopsTheDrawingAndSaysSo) {
  zo::Writer w = zo::Writer::old_format(zo::kVga);
  w.colour(12).move(0, 0);
  // Even steps draw out to a point on the line y = 24000, moving 12 further along each time up to
  // x = 29988; odd steps draw back to the corner.
  for (int i = 0; i < 5000; ++i) w.draw(i % 2 ? 0 : i * 6, i % 2 ? 0 : 24000);
  ASSERT_EQ(offscreen::load(w.bytes()), offscreen::Load::loaded);
  const offscreen::ViewOptions view;
  struct Case {
    int paint_ms;
    bool expired;
  };
  // A paint_ms of 0 means no deadline. The order matters, as the comparisons below go by index:
  // the first two images must match and the third must differ.
  const Case cases[] = {{0, false}, {60000, false}, {1, true}};
  std::vector<std::vector<uint8_t>> images;
  for (const Case& c : cases) {
    offscreen::ExportOptions o;
    o.width = 2048;
    o.paint_ms = c.paint_ms;
    offscreen::ExportPlan plan;
    ASSERT_TRUE(offscreen::plan_export(view, o, &plan, nullptr));
    gdi::Framebuffer image(plan.client_width, plan.client_height);
    EXPECT_EQ(offscreen::paint_export(view, o, plan, {&image, {}, {}}).expired, c.expired)
        << c.paint_ms << " ms";
    // Copied out because the framebuffer ends with each turn of the loop.
    images.emplace_back(image.pixels().begin(), image.pixels().end());
  }
  EXPECT_EQ(images[0], images[1]);
  EXPECT_NE(images[0], images[2]) << "the paint past the deadline left part of the picture out";
  offscreen::unload();
}
