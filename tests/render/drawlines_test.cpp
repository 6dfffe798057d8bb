// The renderer against the tracing device: picture areas, palettes, character pens, the
// mapping, the pending end point, and what a whole paint makes and frees.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "paint_fixture.h"
#include "platform/gdi/framebuffer.h"
#include "platform/user/cursor.h"

namespace rendertest {
namespace {

using PictureArea = Paint;

TEST_F(PictureArea, FitsTheClientArea) {
  struct Case {
    const char* what;
    int cx, cy, aspx, aspy, propor;
    const char* rectangle;
    int dx, dy;
  };
  // A propor of 1 fits a 4:3 area, corrected by aspx and aspy, and centres it; fractions are cut
  // off. For 632 x 453 the height limits: 453 * 4 / 3 = 604, margin (632 - 604) / 2 = 14. For 101
  // x 500 the width limits: 101 * 3 / 4 = 75, margin 425 / 2 = 212. With 38 and 48, 640 x 400
  // gives 640 * 3 / 4 * 38 / 48 = 380 rows.
  const Case cases[] = {
      {"proportional, 4:3 client", 640, 480, 1, 1, 1, "R 0 0 640 480", 640, 480},
      {"proportional, tall client", 640, 600, 1, 1, 1, "R 0 60 640 540", 640, 480},
      {"proportional, wide client", 800, 480, 1, 1, 1, "R 80 0 720 480", 640, 480},
      {"proportional, odd sizes", 632, 453, 1, 1, 1, "R 14 0 618 453", 604, 453},
      {"proportional, narrow and tall", 101, 500, 1, 1, 1, "R 0 212 101 287", 101, 75},
      {"proportional, tall pixels", 640, 350, 38, 48, 1, "R 25 0 614 350", 589, 350},
      {"proportional, tall pixels, full width", 640, 400, 38, 48, 1, "R 0 10 640 390", 640, 380},
      {"stretched, 4:3 client", 640, 480, 1, 1, 0, "R 0 0 640 480", 640, 480},
      {"stretched, any shape", 333, 77, 38, 48, 0, "R 0 0 333 77", 333, 77},
      {"a propor of 2 counts as off", 800, 480, 1, 1, 2, "R 0 0 800 480", 800, 480},
  };
  load(vga());
  for (const Case& c : cases) {
    View v;
    v.cx = c.cx, v.cy = c.cy, v.aspx = c.aspx, v.aspy = c.aspy, v.propor = c.propor;
    std::vector<std::string> lines = split(paint(v));
    // The border pen and the brush come first, so the rectangle is the third line; the guard keeps
    // a short trace from being indexed past its end.
    ASSERT_GE(lines.size(), 3u) << c.what;
    EXPECT_EQ(lines[2], c.rectangle) << c.what;
    EXPECT_EQ(dx, c.dx) << c.what;
    EXPECT_EQ(dy, c.dy) << c.what;
  }
}

// A paint without commands in full: border pen, brush, rectangle, the context's brush and pen
// back, the pen of colour 15, the context's pen again. The border pen, the first brush and the
// colour 15 pen swap under invers; what belongs to the context stays.
TEST_F(PictureArea, BorderPenAndBrushFollowInvers) {
  load(vga());
  View v;
  EXPECT_EQ(paint(v),
            "P 1 000000\nB 000000\nR 0 0 640 480\nB ffffff\nP 0 000000\nP 1 ffffff\nP 0 000000\n");
  v.invers = 1;
  EXPECT_EQ(paint(v),
            "P 1 ffffff\nB ffffff\nR 0 0 640 480\nB ffffff\nP 0 000000\nP 1 000000\nP 0 000000\n");
}

TEST_F(PictureArea, NoPictureTouchesNothing) {
  static int cursor_calls;
  cursor_calls = 0;
  win::set_cursor_hook([](HCURSOR) { ++cursor_calls; });
  View v;
  EXPECT_EQ(paint(v), "");  // FileSize 0
  load(vga());
  f_ymax = 0;  // a record that says no picture either way
  EXPECT_EQ(paint(v), "");
  win::set_cursor_hook(nullptr);
  EXPECT_EQ(cursor_calls, 0);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

// The pens the colour commands select show the palette, one P line per colour.
TEST_F(Paint, PalettesInAllFourModes) {
  // Written as the trace prints them, red first. The inverse table is no plain complement: 0000a0
  // becomes ffff69, where a complement would be ffff5f, so it has to be spelled out.
  const char* vga_normal[16] = {"000000", "0000a0", "00a000", "00a0a0", "a00000", "a000a0",
                                "a0a000", "a0a0a0", "3c3c3c", "0f0fff", "0fff0f", "0fffff",
                                "ff0f0f", "ff0fff", "ffff0f", "ffffff"};
  const char* vga_inverse[16] = {"ffffff", "ffff69", "ff69ff", "ff6969", "69ffff", "69ff69",
                                 "6969ff", "696969", "c3c3c3", "dcdc00", "dc00dc", "dc0000",
                                 "00dcdc", "00dc00", "0000dc", "000000"};
  const char* cga_normal[16] = {"000000", "ffffff", "ffffff", "ffffff", "ffffff", "ffffff",
                                "ffffff", "ffffff", "ffffff", "ffffff", "ffffff", "ffffff",
                                "ffffff", "ffffff", "ffffff", "ffffff"};
  const char* cga_inverse[16] = {"ffffff", "000000", "000000", "000000", "000000", "000000",
                                 "000000", "000000", "000000", "000000", "000000", "000000",
                                 "000000", "000000", "000000", "000000"};
  struct Case {
    int height, invers;
    const char** colours;
  };
  // EGA shares the VGA palette; CGA has background and foreground only, so colours 1 to 15 come
  // out alike.
  const Case cases[] = {{zo::kVga, 0, vga_normal},  {zo::kEga, 0, vga_normal},
                        {zo::kVga, 1, vga_inverse}, {zo::kEga, 1, vga_inverse},
                        {zo::kCga, 0, cga_normal},  {zo::kCga, 1, cga_inverse}};
  for (const Case& c : cases) {
    zo::Writer w = picture(c.height);
    for (int i = 0; i < 16; ++i) w.colour(i);
    load(w);
    View v;
    v.invers = c.invers;
    // Width 3 in every expected line shows that t_lin reaches all sixteen pens, not just the one
    // selected at the start.
    v.t_lin = 3;
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += std::string("P 3 ") + c.colours[i] + "\n";
    EXPECT_EQ(walk(paint(v)), expected) << "height " << c.height << " invers " << c.invers;
  }
}

// Colour 0 is the background in every palette.
TEST_F(Paint, ColourZeroIsTheBackground) {
  for (int height : {zo::kCga, zo::kEga, zo::kVga}) {
    for (int inv : {0, 1}) {
      load(picture(height).colour(0).move(100, 100).draw(20000, 100));
      View v;
      v.invers = inv;
      // The fill is neither black nor white, so an unpainted pixel cannot pass. The line runs from
      // pixel (2, 2) to (400, 2), since 20000 * 640 / 32000 = 400, and both probes lie on it.
      gdi::Framebuffer fb(640, 480, RGB(1, 2, 3));
      paint(v, {&fb});
      EXPECT_EQ(fb.pixel(5, 2), inv ? RGB(255, 255, 255) : RGB(0, 0, 0));
      EXPECT_EQ(fb.pixel(200, 2), fb.pixel(5, 2)) << height << " " << inv;
    }
  }
}

// The character pen's width shows when a stroke glyph selects it.
TEST_F(Paint, CharacterPenWidths) {
  struct Case {
    int cx, cy, widths[4];
  };
  // The width grows with the client only between two limits: at t_lin 16 it is 4, 8 and 10 for
  // 320, 640 and 800 across, but 40 across still gives 4 and 3000 still gives 10. A t_lin of 1
  // gives 0, which GDI draws one pixel wide.
  const Case cases[] = {{640, 480, {0, 1, 3, 8}},
                        {320, 240, {0, 1, 1, 4}},
                        {800, 600, {0, 1, 4, 10}},
                        {3000, 3000, {0, 1, 4, 10}},
                        {40, 30, {0, 1, 1, 4}}};
  const int t_lins[4] = {1, 2, 7, 16};
  load(vga().character(100, 100, '!'));
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      View v;
      v.cx = c.cx, v.cy = c.cy, v.t_lin = t_lins[i];
      std::vector<std::string> lines = split(walk(paint(v)));
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "P " + std::to_string(c.widths[i]) + " ffffff")
          << c.cx << "x" << c.cy << " t_lin " << t_lins[i];
    }
  }
}

// Coordinates scale as x * 640 / 32000 + 80 and y * 480 / 24000, cut to whole pixels: 31999 gives
// 639 + 80 = 719. The far edge, 32000 or 24000, maps one past the last pixel of the area and is
// not clamped.
TEST_F(Paint, MappingOfTheExtremes) {
  struct Case {
    int x, y;
    const char* move;
  };
  // 640 x 480 area at (80, 0) in an 800 x 480 client.
  const Case cases[] = {
      {0, 0, "M 80 0"},       {31999, 0, "M 719 0"},
      {32000, 0, "M 720 0"},  {16000, 12000, "M 400 240"},
      {0, 24000, "M 80 480"}, {32000, 24000, "M 720 480"},
      {49, 49, "M 80 0"},     {50, 50, "M 81 1"},
  };
  for (const Case& c : cases) {
    load(vga().move(c.x, c.y));
    View v;
    v.cx = 800, v.propor = 1;
    EXPECT_EQ(walk(paint(v)), std::string(c.move) + "\n") << c.x << "," << c.y;
  }
}

// Device points are one per 50 units in a 640 x 480 area, so (500, 500) is pixel (10, 10).
TEST_F(Paint, PendingEndPoint) {
  // LineTo leaves out its end pixel, so the walk keeps that point pending. A further draw starts
  // on it; a move, a stroke character or the end of the stream paints it with S; a colour command
  // drops it; a blank leaves it alone.
  struct Case {
    const char* what;
    std::function<void(zo::Writer&)> build;
    const char* walk;
  };
  // In the case of four draws, (520, 540) and (549, 549) both cut to pixel (10, 10), which is
  // pending, so no call is made; (550, 500) is pixel (11, 10) and draws. A move sets no pending
  // point and a colour command clears it, so a draw to the same pixel after either still calls
  // LineTo.
  const Case cases[] = {
      {"draw, move: the end pixel is painted before the move",
       [](zo::Writer& w) { w.draw(500, 500).move(1000, 1000); },
       "L 10 10\nS 10 10 ffffff\nM 20 20\n"},
      {"draw, colour, move: the end pixel is dropped",
       [](zo::Writer& w) { w.draw(500, 500).colour(2).move(1000, 1000); },
       "L 10 10\nP 1 00a000\nM 20 20\n"},
      {"draw, colour, draw: the next line starts on it, the last end in the new colour",
       [](zo::Writer& w) { w.draw(500, 500).colour(2).draw(1000, 1000); },
       "L 10 10\nP 1 00a000\nL 20 20\nS 20 20 00a000\n"},
      {"same colour again still drops the end pixel",
       [](zo::Writer& w) { w.colour(4).draw(500, 500).colour(4).move(0, 0); },
       "P 1 a00000\nL 10 10\nP 1 a00000\nM 0 0\n"},
      {"draw, blank, move: the blank changes nothing",
       [](zo::Writer& w) { w.draw(500, 500).character(3000, 3000, ' ').move(1000, 1000); },
       "L 10 10\nS 10 10 ffffff\nM 20 20\n"},
      {"draws onto the pending pixel make no call",
       [](zo::Writer& w) { w.draw(500, 500).draw(520, 540).draw(549, 549).draw(550, 500); },
       "L 10 10\nL 11 10\nS 11 10 ffffff\n"},
      {"move P, draw P: one pixel at P",
       [](zo::Writer& w) { w.move(500, 500).draw(500, 500).move(0, 0); },
       "M 10 10\nL 10 10\nS 10 10 ffffff\nM 0 0\n"},
      {"move P, draw P, colour: dropped",
       [](zo::Writer& w) { w.move(500, 500).draw(500, 500).colour(1); },
       "M 10 10\nL 10 10\nP 1 0000a0\n"},
      {"a draw right after a colour command is never skipped",
       [](zo::Writer& w) { w.draw(500, 500).colour(3).draw(500, 500); },
       "L 10 10\nP 1 00a0a0\nL 10 10\nS 10 10 00a0a0\n"},
      {"draws before the first colour use colour 15, end painted at the stream's end",
       [](zo::Writer& w) { w.draw(500, 500); }, "L 10 10\nS 10 10 ffffff\n"},
      {"a negative y word still draws", [](zo::Writer& w) { w.draw_up(500, 500).move(0, 0); },
       "L 10 10\nS 10 10 ffffff\nM 0 0\n"},
      {"move, move: no pending point, no pixel",
       [](zo::Writer& w) { w.move(500, 500).move(1000, 1000); }, "M 10 10\nM 20 20\n"},
      {"draw, stroke character: the end pixel is painted before the glyph",
       [](zo::Writer& w) { w.colour(2).draw(500, 500).character(1000, 1000, '!'); }, nullptr},
  };
  for (const Case& c : cases) {
    zo::Writer w = vga();
    c.build(w);
    load(w);
    View v;
    std::string got = walk(paint(v));
    if (c.walk) {
      EXPECT_EQ(got, c.walk) << c.what;
    } else {
      // The glyph's own strokes are not compared here, only the order: the character pen is
      // selected before the pending pixel is set, and both come before the glyph's first move.
      std::vector<std::string> lines = split(got);
      ASSERT_GE(lines.size(), 5u) << c.what;
      EXPECT_EQ(lines[0], "P 1 00a000");
      EXPECT_EQ(lines[1], "L 10 10");
      EXPECT_EQ(lines[2], "P 0 00a000") << "the character pen";
      EXPECT_EQ(lines[3], "S 10 10 00a000") << c.what;
      EXPECT_EQ(lines[4][0], 'M') << c.what;
    }
  }
}

TEST_F(Paint, EmptyStreamPaintsOnlyTheRectangle) {
  load(std::vector<uint8_t>{0x00, 0x00, 0xDF, 0x01, 0x00, 0x00, 0x00});
  View v;
  v.cx = 300, v.cy = 200;
  EXPECT_EQ(paint(v),
            "P 1 000000\nB 000000\nR 0 0 300 200\nB ffffff\nP 0 000000\nP 1 ffffff\nP 0 000000\n");
  gdi::Framebuffer fb(300, 200, RGB(128, 128, 128));
  paint(v, {&fb});
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 300; x += 7) ASSERT_EQ(fb.pixel(x, y), RGB(0, 0, 0)) << x << "," << y;
}

TEST_F(Paint, PensAndCursorOverAWholePaint) {
  static std::vector<int> shown;
  shown.clear();
  load(vga()
           .colour(3)
           .move(100, 100)
           .draw(9000, 9000)
           .character(500, 500, 'A')
           .colour(9)
           .draw(100, 20000));
  HCURSOR before = win::current_cursor();
  win::set_cursor_hook([](HCURSOR c) { shown.push_back(win::cursor_id(c)); });
  // Reset after loading and read before the checks below touch the context, so the counts belong
  // to DrawLines alone.
  gdi::reset_object_stats();
  View v;
  v.t_lin = 7;
  gdi::Framebuffer fb(640, 480);
  // Built by hand instead of through paint, which would release the context before its pen and
  // brush could be looked at.
  HDC dc = gdi::create_dc({&fb});
  apply(v);
  DrawLines(dc);
  gdi::ObjectStats s = gdi::object_stats();
  win::set_cursor_hook(nullptr);
  // The context leaves with the pen and brush it came in with.
  HGDIOBJ pen = SelectObject(dc, GetStockObject(7));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  gdi::release_dc(dc);
  EXPECT_EQ(pen, GetStockObject(7));
  EXPECT_EQ(brush, GetStockObject(WHITE_BRUSH));
  // The stream names two colours, yet 33 pens are made: they are prepared up front, not when a
  // colour command asks. Each must be freed, and only once it is no longer selected, as GDI does
  // not delete a selected pen.
  EXPECT_EQ(s.pens_created, 33);
  EXPECT_EQ(s.pens_deleted, 33);
  EXPECT_EQ(s.stock_deletes, 0);
  EXPECT_EQ(s.selected_deletes, 0);
  EXPECT_EQ(s.bad_handles, 0);
  EXPECT_EQ(shown, (std::vector<int>{IDC_WAIT, win::cursor_id(before)}));
  EXPECT_EQ(win::current_cursor(), before);
}

TEST_F(Paint, PixelsOfThinLinesAndSinglePoints) {
  // A horizontal line from (20, 20) to (30, 20), end pixel included, nothing beside it.
  load(vga().colour(12).move(1000, 1000).draw(1500, 1000));
  View v;
  gdi::Framebuffer fb(640, 480, RGB(128, 128, 128));
  paint(v, {&fb});
  // LineTo covers 20 to 29; pixel 30 is the pending end, set when the stream ends.
  for (int x = 20; x <= 30; ++x) EXPECT_EQ(fb.pixel(x, 20), RGB(255, 15, 15)) << x;
  EXPECT_EQ(fb.pixel(19, 20), RGB(0, 0, 0));
  EXPECT_EQ(fb.pixel(31, 20), RGB(0, 0, 0));
  EXPECT_EQ(fb.pixel(25, 19), RGB(0, 0, 0));
  EXPECT_EQ(fb.pixel(25, 21), RGB(0, 0, 0));

  // Move P, draw P with a 16-pixel pen: still one pixel.
  load(vga().move(5000, 5000).draw(5000, 5000));
  v.t_lin = 16;
  gdi::Framebuffer one(640, 480);
  paint(v, {&one});
  int lit = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit += one.pixel(x, y) != 0;
  // The line has no length and leaves nothing even at this width; the lit pixel is the end point,
  // at 5000 * 640 / 32000 = 100.
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(one.pixel(100, 100), RGB(255, 255, 255));
}

TEST_F(Paint, PictureOverSixtyFourKiBPaintsToTheEnd) {
  zo::Writer w = vga();
  for (int i = 0; i < 20000; ++i) w.draw(i % 2 ? 100 : 200, 100);
  w.colour(10).move(30000, 23000).draw(31000, 23500);
  // Past 65536 a 16-bit offset would wrap; the extra 10000 bytes put the closing commands well
  // beyond that point.
  ASSERT_GT(w.size(), 65536u + 10000u);
  load(w);
  View v;
  std::string trace = paint(v);
  const std::string end = "P 1 0fff0f\nM 600 460\nL 620 470\nS 620 470 0fff0f\nP 0 000000\n";
  ASSERT_GT(trace.size(), end.size());
  EXPECT_EQ(trace.substr(trace.size() - end.size()), end);
  gdi::Framebuffer fb(640, 480);
  paint(v, {&fb});
  EXPECT_EQ(fb.pixel(620, 470), RGB(15, 255, 15));
  // Halfway along a slope of one half, so the line passes through this pixel exactly.
  EXPECT_EQ(fb.pixel(610, 465), RGB(15, 255, 15));
}

}  // namespace
}  // namespace rendertest
