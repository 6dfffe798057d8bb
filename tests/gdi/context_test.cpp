// Device contexts and drawing objects: what SelectObject returns and reports, the trace of
// every call, the bookkeeping of pens, the display context and the cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "platform/output/trace.h"
#include "platform/user/cursor.h"

namespace {

using gdi::Framebuffer;
using gdi::TraceDevice;

// A context over a trace and a framebuffer, released at the end of the test.
struct TracedDc {
  TraceDevice trace;
  Framebuffer fb{32, 24, RGB(1, 2, 3)};
  // The context is given the addresses of trace and fb, so both must be declared before it. The
  // destructor body releases the context while the two devices still exist.
  HDC hdc = gdi::create_dc({&trace, &fb});
  TracedDc() = default;
  // A copy would release the same context a second time. Declaring this constructor also removes
  // the implicit default one, which is why that is spelled out above.
  TracedDc(const TracedDc&) = delete;
  ~TracedDc() { gdi::release_dc(hdc); }
};

// Colours print as red, green, blue in hex, although RGB keeps red in the lowest byte: RGB(0x12,
// 0xAB, 0xF0) is the value 0xF0AB12 and prints as 12abf0. Coordinates off the surface, such as -3
// or 30000, reach the trace unclipped, and a line prints just its end point.
TEST(Trace, PrintsEachCallInItsFormat) {
  TracedDc dc;
  HPEN wide = CreatePen(PS_SOLID, 16, RGB(0x12, 0xAB, 0xF0));
  HPEN thin = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
  HGDIOBJ stock_pen = SelectObject(dc.hdc, wide);
  SelectObject(dc.hdc, wide);  // selected again: reported again
  SelectObject(dc.hdc, GetStockObject(GRAY_BRUSH));
  SelectObject(dc.hdc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc.hdc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc.hdc, -3, 0, 640, 480);
  MoveTo(dc.hdc, 5, -7);
  LineTo(dc.hdc, 30000, 12);
  SetPixel(dc.hdc, 3, 4, RGB(0x0A, 0x0B, 0x0C));
  // Selecting thin releases wide, and the stock pen then releases thin. Without both steps the
  // deletes at the end would be refused, as a selected pen cannot be deleted.
  SelectObject(dc.hdc, thin);
  SelectObject(dc.hdc, stock_pen);
  EXPECT_EQ(dc.trace.text(),
            "P 16 12abf0\n"
            "P 16 12abf0\n"
            "B 808080\n"
            "B 000000\n"
            "B ffffff\n"
            "R -3 0 640 480\n"
            "M 5 -7\n"
            "L 30000 12\n"
            "S 3 4 0a0b0c\n"
            "P 0 ffffff\n"
            "P 0 000000\n");
  dc.trace.clear();
  EXPECT_EQ(dc.trace.text(), "");
  EXPECT_EQ(DeleteObject(wide), 1);
  EXPECT_EQ(DeleteObject(thin), 1);
}

// The starting pen and brush are not announced to the device, so a trace begins with the first
// real call. Setting the map mode returns the previous mode and leaves no trace either.
TEST(Trace, ANewContextCallsNothingUntilDrawnOn) {
  TraceDevice trace;
  HDC hdc = gdi::create_dc({&trace});
  EXPECT_EQ(trace.text(), "");
  EXPECT_EQ(SetMapMode(hdc, MM_TEXT), MM_TEXT);
  EXPECT_EQ(trace.text(), "");
  gdi::release_dc(hdc);
}

TEST(Context, StartsWithTheStockPenAndWhiteBrushAtTheOrigin) {
  TracedDc dc;
  Rectangle(dc.hdc, 2, 2, 6, 6);
  EXPECT_EQ(dc.fb.pixel(2, 2), RGB(0, 0, 0)) << "outline in the black pen";
  EXPECT_EQ(dc.fb.pixel(3, 3), RGB(255, 255, 255)) << "inside in the white brush";
  // The previous position is still the origin, which shows that Rectangle does not move it.
  EXPECT_EQ(MoveTo(dc.hdc, 10, 10), MAKELONG(0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
  HGDIOBJ old_pen = SelectObject(dc.hdc, pen);
  HGDIOBJ old_brush = SelectObject(dc.hdc, GetStockObject(GRAY_BRUSH));
  EXPECT_EQ(old_brush, GetStockObject(WHITE_BRUSH));
  gdi::Pen stock;
  ASSERT_TRUE(gdi::get_pen(old_pen, &stock));
  // Width 0 still draws: the rectangle above got its outline from this pen.
  EXPECT_EQ(stock.width, 0);
  EXPECT_EQ(stock.colour, RGB(0, 0, 0));
  SelectObject(dc.hdc, old_pen);
  DeleteObject(pen);
}

// A context remembers its pen and its brush separately, and a selection swaps just the one of the
// same kind. The handle returned is what a caller needs to put the old object back before deleting
// its own.
TEST(Context, SelectObjectReturnsThePreviousObjectOfItsKind) {
  TracedDc dc;
  HPEN a = CreatePen(PS_SOLID, 3, RGB(1, 0, 0));
  HPEN b = CreatePen(PS_SOLID, 5, RGB(0, 1, 0));
  const HGDIOBJ white = GetStockObject(WHITE_BRUSH), black = GetStockObject(BLACK_BRUSH);
  const HGDIOBJ stock_pen = SelectObject(dc.hdc, a);
  EXPECT_NE(stock_pen, 0u);
  EXPECT_EQ(SelectObject(dc.hdc, black), white) << "a brush returns the previous brush";
  EXPECT_EQ(SelectObject(dc.hdc, b), a) << "a pen returns the previous pen, not the brush";
  EXPECT_EQ(SelectObject(dc.hdc, b), b) << "selecting the same pen again";
  EXPECT_EQ(SelectObject(dc.hdc, white), black);

  // The count is compared with its value before the calls, since this test does not reset the
  // statistics. Each of the four failed selections below adds one, whether the object or the
  // context is the bad handle.
  const long bad_before = gdi::object_stats().bad_handles;
  EXPECT_EQ(SelectObject(dc.hdc, 0), 0u);
  EXPECT_EQ(SelectObject(dc.hdc, 0x12345), 0u);
  EXPECT_EQ(SelectObject(dc.hdc, dc.hdc), 0u) << "a context is not a drawing object";
  EXPECT_EQ(SelectObject(0, a), 0u);
  EXPECT_EQ(gdi::object_stats().bad_handles, bad_before + 4);
  EXPECT_EQ(SelectObject(dc.hdc, a), b) << "failed selections changed nothing";

  // Pen a is the one selected at this point, so the stock pen must take its place before a can be
  // deleted.
  SelectObject(dc.hdc, stock_pen);
  EXPECT_EQ(DeleteObject(a), 1);
  EXPECT_EQ(DeleteObject(b), 1);
  EXPECT_EQ(SelectObject(dc.hdc, a), 0u) << "a deleted pen cannot be selected";
}

// A line paints its start but not its end. The first one covers x 2 to 7 on row 3, and the second
// starts at (8,3) and covers rows 3 to 8, so joined lines paint the corner once and leave (8,9) as
// background.
TEST(Context, LinesUseTheCurrentPenAndMoveTheCurrentPosition) {
  TracedDc dc;
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc.hdc, red);
  EXPECT_EQ(MoveTo(dc.hdc, 2, 3), MAKELONG(0, 0));
  LineTo(dc.hdc, 8, 3);
  LineTo(dc.hdc, 8, 9);
  EXPECT_EQ(dc.fb.pixel(2, 3), RGB(255, 0, 0));
  EXPECT_EQ(dc.fb.pixel(8, 3), RGB(255, 0, 0)) << "the joint, painted by the second line";
  EXPECT_EQ(dc.fb.pixel(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(dc.fb.pixel(8, 9), RGB(1, 2, 3)) << "the last end point is left out";
  // SetPixel leaves the current position alone: the next MoveTo still reports (8,9), where the
  // last line ended.
  EXPECT_EQ(SetPixel(dc.hdc, 8, 9, RGB(0, 0, 255)), RGB(0, 0, 255));
  EXPECT_EQ(dc.fb.pixel(8, 9), RGB(0, 0, 255));
  // MoveTo packs the previous position into 16-bit words, x low.
  EXPECT_EQ(MoveTo(dc.hdc, -1, -2), MAKELONG(8, 9));
  // Negative coordinates are cut to 16 bits, so -1 and -2 come back as 0xFFFF and 0xFFFE, packed
  // as 0xFFFEFFFF.
  EXPECT_EQ(MoveTo(dc.hdc, 0, 0), MAKELONG(0xFFFF, 0xFFFE));
  SelectObject(dc.hdc, old);
  DeleteObject(red);
}

TEST(Context, CallsOnABadContextFail) {
  const HDC bad = 0x7777;
  EXPECT_EQ(SetMapMode(bad, MM_TEXT), 0);
  EXPECT_EQ(Rectangle(bad, 0, 0, 1, 1), 0);
  EXPECT_EQ(MoveTo(bad, 1, 1), 0u);
  EXPECT_EQ(LineTo(bad, 1, 1), 0);
  // Failure cannot be 0 here, because 0 is the colour black; the value with all bits set is no RGB
  // colour.
  EXPECT_EQ(SetPixel(bad, 1, 1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetDeviceCaps(bad, ASPECTX), 0);
  EXPECT_EQ(DeleteDC(bad), 0);
  TraceDevice trace;
  HDC hdc = gdi::create_dc({&trace});
  gdi::release_dc(hdc);
  EXPECT_EQ(LineTo(hdc, 1, 1), 0) << "a released context";
  EXPECT_EQ(trace.text(), "");
}

// ---- bookkeeping ---------------------------------------------------------------------------

TEST(Objects, DeleteRefusesStockAndSelectedObjects) {
  // The counts below are absolute, so they must start from zero before the first pen is made.
  gdi::reset_object_stats();
  TracedDc dc;
  HPEN pen = CreatePen(PS_SOLID, 7, RGB(3, 3, 3));
  const HGDIOBJ stock_pen = SelectObject(dc.hdc, pen);
  struct Refused {
    const char* what;
    HGDIOBJ obj;
  };
  const Refused stock[] = {
      {"white brush", GetStockObject(WHITE_BRUSH)},
      {"black brush", GetStockObject(BLACK_BRUSH)},
      {"gray brush", GetStockObject(GRAY_BRUSH)},
      {"the stock pen", stock_pen},
  };
  for (const Refused& r : stock) EXPECT_EQ(DeleteObject(r.obj), 0) << r.what;
  EXPECT_EQ(DeleteObject(pen), 0) << "still selected";
  // This is a copy of the counters, which is why it is fetched again after the later deletes.
  gdi::ObjectStats s = gdi::object_stats();
  EXPECT_EQ(s.stock_deletes, 4);
  EXPECT_EQ(s.selected_deletes, 1);
  EXPECT_EQ(s.pens_created, 1);
  EXPECT_EQ(s.pens_deleted, 0);
  EXPECT_EQ(s.live_pens(), 1);

  // Stock objects keep working after a refused delete.
  SelectObject(dc.hdc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc.hdc, 0, 0, 20, 20);
  EXPECT_EQ(dc.fb.pixel(10, 10), RGB(0, 0, 0));

  SelectObject(dc.hdc, stock_pen);
  EXPECT_EQ(DeleteObject(pen), 1);
  // The handle is dead by now, so this counts as a bad handle and not as a refused delete of a
  // selected or stock object.
  EXPECT_EQ(DeleteObject(pen), 0) << "deleted twice";
  s = gdi::object_stats();
  EXPECT_EQ(s.pens_deleted, 1);
  EXPECT_EQ(s.live_pens(), 0);
  EXPECT_EQ(s.bad_handles, 1);
}

// A pen stays locked while at least one live context has it selected. Releasing the first context
// is not enough; the end of the block releases the second, and only then does the delete succeed.
// The one refused attempt remains in selected_deletes.
TEST(Objects, APenSelectedInAReleasedContextCanBeDeleted) {
  gdi::reset_object_stats();
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(4, 4, 4));
  {
    TracedDc first, second;
    SelectObject(first.hdc, pen);
    SelectObject(second.hdc, pen);
    gdi::release_dc(first.hdc);
    EXPECT_EQ(DeleteObject(pen), 0) << "still selected in the second context";
  }
  EXPECT_EQ(DeleteObject(pen), 1);
  const gdi::ObjectStats s = gdi::object_stats();
  EXPECT_EQ(s.selected_deletes, 1);
  EXPECT_EQ(s.live_pens(), 0);
}

// Each paint makes 32 pens and deletes them all, so 1000 paints and the final pen give 32001
// created and none alive. The final pen must get the very handle value of the first one, so a
// change that makes handles unique over time would break this test.
TEST(Objects, ManyPaintsReuseTheTables) {
  gdi::reset_object_stats();
  TracedDc dc;
  HPEN first = 0;
  for (int paint = 0; paint < 1000; ++paint) {
    HPEN pens[32];
    for (int i = 0; i < 32; ++i) pens[i] = CreatePen(PS_SOLID, i, RGB(i, 0, 0));
    if (paint == 0) first = pens[0];
    const HGDIOBJ old = SelectObject(dc.hdc, pens[31]);
    // The last pen has to leave the context first, or its delete in the next line would be
    // refused.
    SelectObject(dc.hdc, old);
    for (HPEN p : pens) ASSERT_EQ(DeleteObject(p), 1);
  }
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), first) << "freed slots are used again";
  DeleteObject(first);
  const gdi::ObjectStats s = gdi::object_stats();
  EXPECT_EQ(s.pens_created, 32001);
  EXPECT_EQ(s.live_pens(), 0);
}

TEST(Objects, PensAndBrushesCanBeLookedUp) {
  HPEN pen = CreatePen(PS_SOLID, 200, RGB(1, 2, 3) | 0xFF000000u);
  gdi::Pen p;
  ASSERT_TRUE(gdi::get_pen(pen, &p));
  EXPECT_EQ(p.width, 200);
  EXPECT_EQ(p.colour, RGB(1, 2, 3)) << "the top byte of a colour value is dropped";
  gdi::Brush b;
  // Looking up a handle as the wrong kind fails, even though the pen itself is live.
  EXPECT_FALSE(gdi::get_brush(pen, &b));
  ASSERT_TRUE(gdi::get_brush(GetStockObject(GRAY_BRUSH), &b));
  EXPECT_EQ(b.colour, RGB(128, 128, 128));
  EXPECT_EQ(GetStockObject(3), 0u);
  DeleteObject(pen);
  EXPECT_FALSE(gdi::get_pen(pen, &p));
}

// ---- display context, cursors --------------------------------------------------------------

TEST(Display, ReportsTheAspectThatWasSet) {
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, 0u);
  EXPECT_EQ(GetDeviceCaps(display, ASPECTX), 1);
  EXPECT_EQ(GetDeviceCaps(display, ASPECTY), 1);
  // The aspect belongs to the display as a whole, not to one context: the context opened before
  // this call reports the new values.
  gdi::set_display_aspect(38, 48);
  EXPECT_EQ(GetDeviceCaps(display, ASPECTX), 38);
  EXPECT_EQ(GetDeviceCaps(display, ASPECTY), 48);
  EXPECT_EQ(LineTo(display, 5, 5), 1) << "drawing on it goes nowhere, harmlessly";
  EXPECT_EQ(DeleteDC(display), 1);
  EXPECT_EQ(DeleteDC(display), 0);
  EXPECT_EQ(GetDeviceCaps(display, ASPECTX), 0);
  // The setting outlives the context, so it is put back to 1 by 1 for whatever test runs next.
  gdi::set_display_aspect(1, 1);
  EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), 0u);
}

// The hook is a plain function with no state of its own, so what it sees is gathered in this
// shared list.
std::vector<HCURSOR> shown;
void record_cursor(HCURSOR c) { shown.push_back(c); }

TEST(Cursor, SetCursorShowsItAndReturnsThePreviousOne) {
  const HCURSOR wait = LoadCursor(0, IDC_WAIT), arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(wait, 0u);
  ASSERT_NE(arrow, 0u);
  EXPECT_NE(wait, arrow);
  EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
  EXPECT_EQ(win::cursor_id(wait), IDC_WAIT);
  EXPECT_EQ(win::cursor_id(arrow), IDC_ARROW);
  EXPECT_EQ(win::cursor_id(0), 0);
  EXPECT_EQ(LoadCursor(0, 12345), 0u);
  EXPECT_EQ(LoadCursor(1, IDC_WAIT), 0u) << "the program has no cursors of its own";

  // A known cursor is set before the hook goes in, so the previous cursor is certain and this call
  // stays out of the list.
  SetCursor(arrow);
  shown.clear();
  win::set_cursor_hook(record_cursor);
  const HCURSOR before = SetCursor(wait);
  EXPECT_EQ(before, arrow);
  EXPECT_EQ(win::current_cursor(), wait);
  EXPECT_EQ(SetCursor(before), wait);
  EXPECT_EQ(win::current_cursor(), arrow);
  EXPECT_EQ(SetCursor(0x4242), 0u) << "not a cursor";
  EXPECT_EQ(win::current_cursor(), arrow);
  // The hook is removed so that later cursor changes are not recorded. The list then holds just
  // the two valid changes, which shows that the refused handle never reached the hook.
  win::set_cursor_hook(nullptr);
  EXPECT_EQ(shown, (std::vector<HCURSOR>{wait, arrow}));
}

}  // namespace
