// The colour filter: one colour changed on the way to a device, or left out, and every other
// call handed on unchanged, as the trace of the device behind it shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/colour_filter.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "platform/output/trace.h"

namespace {

// The three colours print in a trace as 000000, 010203 and c86432, so a text search tells them
// apart.
constexpr COLORREF kFrom = RGB(0, 0, 0), kTo = RGB(1, 2, 3), kOther = RGB(200, 100, 50);

// Lines, rectangles and pixels come once in kFrom and once in kOther, so one run shows both what
// the filter touches and what it must hand on. The two rectangles share their corners, so only the
// number of matches in a trace shows that one was dropped.
void calls(gdi::Device& d) {
  const gdi::Pen from{PS_SOLID, 3, kFrom}, other{PS_SOLID, 1, kOther};
  d.select_pen(from);
  d.select_brush(gdi::Brush{kFrom});
  d.rectangle(0, 0, 10, 10, from, gdi::Brush{kFrom});
  d.rectangle(0, 0, 10, 10, other, gdi::Brush{kOther});
  d.move_to(1, 1);
  d.line_to(1, 1, 5, 5, from);
  d.line_to(5, 5, 9, 1, other);
  d.set_pixel(2, 3, kFrom);
  d.set_pixel(4, 5, kOther);
}

TEST(ColourFilter, ReplacesTheColourInEveryCall) {
  gdi::TraceDevice plain, seen;
  calls(plain);
  gdi::ColourFilter filter(seen, kFrom, kTo);
  calls(filter);
  std::string want = plain.text();
  // Each search starts again from the front. The loop ends because 010203 brings in no new run of
  // six zeros.
  for (size_t at; (at = want.find("000000")) != std::string::npos;) want.replace(at, 6, "010203");
  EXPECT_EQ(seen.text(), want);
}

TEST(ColourFilter, LeavesOutWhatIsDrawnInTheColour) {
  gdi::TraceDevice seen;
  gdi::ColourFilter filter = gdi::ColourFilter::leaving_out(seen, kFrom);
  calls(filter);
  const std::string& t = seen.text();
  EXPECT_EQ(t.find("L 5 5"), std::string::npos) << t;
  EXPECT_EQ(t.find("S 2 3"), std::string::npos) << t;
  EXPECT_NE(t.find("L 9 1"), std::string::npos) << "the other line is kept: " << t;
  EXPECT_NE(t.find("S 4 5 c86432"), std::string::npos) << "the other pixel is kept: " << t;
  EXPECT_EQ(t.find("R 0 0 10 10"), t.rfind("R 0 0 10 10")) << "one rectangle: " << t;
  EXPECT_NE(t.find("R 0 0 10 10"), std::string::npos) << "the other rectangle is kept: " << t;
}

// Right and bottom edges are exclusive, so the 2-wide outline takes columns and rows 0, 1, 10 and
// 11, and the inside is 2 to 9.
TEST(ColourFilter, ARectangleWithOnlyItsOutlineLeftOutKeepsItsInside) {
  gdi::Framebuffer fb(12, 12, kOther);
  gdi::ColourFilter filter = gdi::ColourFilter::leaving_out(fb, kFrom);
  filter.rectangle(0, 0, 12, 12, gdi::Pen{PS_SOLID, 2, kFrom}, gdi::Brush{kTo});
  EXPECT_EQ(fb.pixel(0, 0), kOther);
  EXPECT_EQ(fb.pixel(1, 6), kOther);
  EXPECT_EQ(fb.pixel(2, 2), kTo);
  EXPECT_EQ(fb.pixel(9, 9), kTo);
  EXPECT_EQ(fb.pixel(10, 9), kOther);
  // The edge still holds kOther from the first call, so kTo found there can only come from this
  // outline.
  filter.rectangle(0, 0, 12, 12, gdi::Pen{PS_SOLID, 2, kTo}, gdi::Brush{kFrom});
  EXPECT_EQ(fb.pixel(0, 0), kTo);
  EXPECT_EQ(fb.pixel(11, 11), kTo);
  EXPECT_EQ(fb.pixel(1, 6), kTo);
}

}  // namespace
