// Glyph drawing through whole paints: the call sequences of stroke and raster glyphs, and
// what a character leaves behind for the rest of the walk.
#include <gtest/gtest.h>

#include "fonts/font2.h"
#include "paint_fixture.h"
#include "platform/gdi/framebuffer.h"

namespace rendertest {
namespace {

using Glyphs = Paint;

// Rewrites the short notation M(x,y) L(x,y) S(x,y) into trace lines in colour c.
std::string calls(const std::string& notation, const std::string& c) {
  std::string out;
  // Anything but M, L or S before an opening bracket is skipped, so the blanks and semicolons only
  // group the strokes. S(0,11) with a0a0a0 becomes the line S 0 11 a0a0a0; M and L take no colour.
  for (size_t i = 0; i < notation.size(); ++i) {
    char k = notation[i];
    if ((k == 'M' || k == 'L' || k == 'S') && i + 1 < notation.size() && notation[i + 1] == '(') {
      size_t close = notation.find(')', i);
      std::string args = notation.substr(i + 2, close - i - 2);
      args[args.find(',')] = ' ';
      out += std::string(1, k) + " " + args + (k == 'S' ? " " + c : "") + "\n";
      i = close;
    }
  }
  return out;
}

TEST_F(Glyphs, StrokeCallSequences) {
  struct Case {
    const char* what;
    int height, cx, cy, code, colour;
    const char* rgb;  // the colour's value in that picture's palette
    const char* sequence;
  };
  // In the quarter-size area several stroke points fall on one pixel. The first L(0,3) still
  // stands, because a move leaves no pending point; later draws onto the pending pixel vanish.
  const Case cases[] = {
      {"zero, VGA, own size", zo::kVga, 640, 480, '0', 7, "a0a0a0",
       "M(0,11); L(0,4) L(1,3) L(5,3) L(6,4) L(6,11) L(5,12) L(1,12) L(0,11); S(0,11); M(1,12); "
       "L(1,3); S(1,3); M(5,3); L(5,12); S(5,12); M(1,10); L(5,5); S(5,5);"},
      {"zero, EGA, own size", zo::kEga, 640, 350, '0', 7, "a0a0a0",
       "M(0,10); L(0,3) L(1,2) L(5,2) L(6,3) L(6,10) L(5,11) L(1,11) L(0,10); S(0,10); M(1,11); "
       "L(1,2); S(1,2); M(5,2); L(5,11); S(5,11); M(1,9); L(5,4); S(5,4);"},
      {"zero, CGA, own size", zo::kCga, 640, 200, '0', 7, "ffffff",
       "M(0,5); L(0,2) L(1,1) L(5,1) L(6,2) L(6,5) L(5,6) L(1,6) L(0,5); S(0,5); M(1,6); "
       "L(1,1); S(1,1); M(5,1); L(5,6); S(5,6); M(1,5); L(5,2); S(5,2);"},
      {"capital A in a quarter-size area: repeated points make no calls", zo::kVga, 160, 120, 'A',
       15, "ffffff",
       "M(0,3); L(0,3) L(0,1) L(0,0) L(1,1) L(1,3); L(1,1) L(0,1); L(0,3); S(0,3); M(0,2); "
       "L(1,2); S(1,2);"},
  };
  for (const Case& c : cases) {
    zo::Writer w = picture(c.height);
    if (c.colour != 15) w.colour(c.colour);
    w.character(0, 0, c.code);
    load(w);
    View v;
    v.cx = c.cx, v.cy = c.cy;
    std::string colour = c.rgb;
    // Colour 15 is in force from the start, so only another colour adds its own pen line. The
    // glyph then sits between the character pen, width 0 here, and the return to the line pen,
    // width 1.
    std::string expected = c.colour != 15 ? "P 1 " + colour + "\n" : "";
    expected += "P 0 " + colour + "\n" + calls(c.sequence, colour) + "P 1 " + colour + "\n";
    EXPECT_EQ(walk(paint(v)), expected) << c.what;
  }
}

TEST_F(Glyphs, RasterCapitalA) {
  load(vga().character(16000, 12000, 'A'));
  View v;
  v.matr = 1;
  std::vector<std::string> lines = split(walk(paint(v)));
  // Each set bit of the glyph is one S line. The anchor is pixel (320, 240), since 16000 * 640 /
  // 32000 = 320, and the first set bit is in row 2, column 3, hence (323, 242). Column 7 and the
  // rows outside 2 to 11 are empty; row 7 is the crossbar.
  ASSERT_EQ(lines.size(), 39u);
  EXPECT_EQ(lines[0], "S 323 242 ffffff");
  std::vector<int> row247;
  for (const std::string& l : lines) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "S %d %d", &x, &y), 2) << l;
    EXPECT_NE(x, 327);
    EXPECT_GE(y, 242);
    EXPECT_LE(y, 251);
    if (y == 247) row247.push_back(x);
  }
  EXPECT_EQ(row247, (std::vector<int>{320, 321, 322, 323, 324, 325, 326}));
  EXPECT_EQ(matr, 1) << "the area passes, so the raster font stays on";
}

// Every raster glyph paints exactly its set bits, 8 x 16 pixels from the anchor, at any
// area that admits the raster font.
TEST_F(Glyphs, RasterGlyphsPaintTheirBits) {
  zo::Writer w = vga();
  // Sixteen codes to a row, 1000 units apart: at least 24 pixels across and 25 down here, so the 8
  // x 16 cells never overlap.
  for (int code = 33; code < 256; ++code)
    w.character(((code - 32) % 16) * 1000, ((code - 32) / 16) * 1000, code);
  load(w);
  View v;
  v.cx = 790, v.cy = 620, v.matr = 1;
  gdi::Framebuffer fb(790, 620, RGB(1, 1, 1));
  paint(v, {&fb});
  for (int code = 33; code < 256; ++code) {
    // The anchor is cut to whole pixels: code 65 is column 1, row 2, so ax = 790 * 1000 / 32000 =
    // 24 and ay = 620 * 2000 / 24000 = 51.
    int ax = (int64_t(790) * (((code - 32) % 16) * 1000)) / 32000;
    int ay = (int64_t(620) * (((code - 32) / 16) * 1000)) / 24000;
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 8; ++j) {
        // font2 starts at code 32 with 16 bytes a glyph, one per row, the top bit leftmost. Unset
        // bits must show the black rectangle, not the buffer's initial fill.
        bool set = font2[(code - 32) * 16 + i] & (0x80 >> j);
        ASSERT_EQ(fb.pixel(ax + j, ay + i), set ? RGB(255, 255, 255) : RGB(0, 0, 0))
            << "code " << code << " row " << i << " column " << j;
      }
  }
}

TEST_F(Glyphs, WhatACharacterLeavesBehind) {
  struct Case {
    const char* what;
    int matr;
    int code;
    const char* expected_tail;  // the walk after the glyph's own calls
  };
  // draw to (10, 10), the character at (20, 20), then a move to (0, 0).
  const Case cases[] = {
      {"raster: the pending point is dropped, the move paints nothing", 1, 'A', "M 0 0\n"},
      {"stroke: the pending point was painted before the glyph", 0, 'A', "M 0 0\n"},
      {"an empty stroke glyph: both pens selected, the pending point painted", 0, 176,
       "S 10 10 ffffff\nP 1 ffffff\nM 0 0\n"},
      {"blank: still pending at the move", 0, ' ', "S 10 10 ffffff\nM 0 0\n"},
      {"blank in the raster font: still pending", 1, ' ', "S 10 10 ffffff\nM 0 0\n"},
  };
  for (const Case& c : cases) {
    load(vga().draw(500, 500).character(1000, 1000, c.code).move(0, 0));
    View v;
    v.matr = c.matr;
    std::string got = walk(paint(v));
    std::string tail = c.expected_tail;
    ASSERT_GE(got.size(), tail.size()) << c.what;
    EXPECT_EQ(got.substr(got.size() - tail.size()), tail) << c.what << "\n" << got;
    EXPECT_EQ(got.find("L 10 10\n"), 0u) << c.what;
    if (c.matr && c.code != ' ') {
      EXPECT_EQ(got.find("S 10 10"), std::string::npos) << c.what;
      EXPECT_EQ(got.find("P "), std::string::npos) << "the raster path selects no pen";
    }
    if (!c.matr && c.code != ' ') {
      // A stroke character, even one without strokes, selects its pen first and then paints the
      // pending pixel.
      EXPECT_EQ(got.find("L 10 10\nP 0 ffffff\nS 10 10 ffffff\n"), 0u) << c.what << "\n" << got;
    }
    if (c.code == ' ') {
      EXPECT_EQ(got, "L 10 10\n" + tail) << c.what;
    }
  }
  // The empty strokes draw no line at all.
  for (int code : {176, 178, 254}) {
    load(vga().character(1000, 1000, code));
    View v;
    EXPECT_EQ(walk(paint(v)), "P 0 ffffff\nP 1 ffffff\n") << code;
  }
}

// A draw right after a stroke character starts at the glyph's last point.
TEST_F(Glyphs, DrawAfterAStrokeCharacterStartsAtItsLastPoint) {
  // The last stroke of the zero ends at (5, 5), as listed in StrokeCallSequences, and 5000 units
  // are 100 pixels.
  load(vga().colour(7).character(0, 0, '0').draw(5000, 5000));
  View v;
  // The trace device prints only where a line ends, so this one is needed to see where it starts.
  SegmentDevice segments;
  paint(v, {&segments});
  std::vector<std::string> lines = split(segments.text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "L 5 5 100 100");
}

TEST_F(Glyphs, AnchorAtTheRightEdgeReachesBeyondTheArea) {
  load(vga().character(32000, 0, 'H'));
  View v;
  std::vector<std::string> lines = split(walk(paint(v)));
  int lowest = 10000, highest = -1;
  for (const std::string& l : lines) {
    int x, y;
    // %*c skips the call's letter. A pen line such as P 0 ffffff gives one number, not two, and so
    // drops out.
    if (std::sscanf(l.c_str(), "%*c %d %d", &x, &y) == 2) {
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
  }
  // The anchor 32000 maps to 640, the first column past the area; the glyph is drawn there,
  // unclipped, within its eight columns.
  EXPECT_GE(lowest, 640);
  EXPECT_LE(highest, 647);
}

}  // namespace
}  // namespace rendertest
