// The raster font: every code has its glyph, the glyphs keep to the font's rows and
// columns, frames built from the box-drawing glyphs join, and the source labels each glyph
// with the character of the DOS Cyrillic code page it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fonts/font2.h"
#include "fonts/raster_source.h"

namespace {

uint8_t row_of(int code, int i) { return font2[size_t(code - 32) * 16 + size_t(i)]; }

bool pixel(int code, int col, int row) { return (row_of(code, row) & (0x80 >> col)) != 0; }

bool row_has_ink(int code, int row) { return row_of(code, row) != 0; }

bool column_has_ink(int code, int col) {
  for (int i = 0; i < 16; ++i)
    if (pixel(code, col, i)) return true;
  return false;
}

// First and last rows with ink; {16, -1} for an empty glyph.
struct Rows {
  int top = 16;
  int bottom = -1;
};
Rows ink_rows(int code) {
  Rows r;
  for (int i = 0; i < 16; ++i) {
    if (!row_has_ink(code, i)) continue;
    if (r.top == 16) r.top = i;
    r.bottom = i;
  }
  return r;
}

int pixel_count(int code) {
  int n = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 8; ++j) n += pixel(code, j, i);
  return n;
}

bool same_glyph(int a, int b) {
  for (int i = 0; i < 16; ++i)
    if (row_of(a, i) != row_of(b, i)) return false;
  return true;
}

std::string hex(int code) {
  char s[8];
  snprintf(s, sizeof s, "0x%02X", code);
  return s;
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

bool is_latin_capital(int c) { return c >= 'A' && c <= 'Z'; }
bool is_latin_small(int c) { return c >= 'a' && c <= 'z'; }
bool is_cyrillic_capital(int c) { return c >= 128 && c <= 159; }
bool is_cyrillic_small(int c) { return (c >= 160 && c <= 175) || (c >= 224 && c <= 239); }
bool is_letter(int c) {
  return is_latin_capital(c) || is_latin_small(c) || is_cyrillic_capital(c) || is_cyrillic_small(c);
}
bool is_cell_filling(int c) { return c >= 176 && c <= 223; }  // shades, box drawing, blocks

// Codes of the DOS Cyrillic code page named in the tests.
constexpr int kQ = 'Q';
constexpr int kDe = 0x84, kShorti = 0x89, kTse = 0x96, kShcha = 0x99;         // Д Й Ц Щ
constexpr int kbe = 0xA1, kde = 0xA4, kshorti = 0xA9;                         // б д й
constexpr int ker = 0xE0, ku = 0xE3, kef = 0xE4, ktse = 0xE6, kshcha = 0xE9;  // р у ф ц щ

// ---------------------------------------------------------------------------------------
// The source

TEST(RasterFontSource, EveryCodeFrom32To255HasExactlyOneGlyph) {
  constexpr auto defined = fontsrc::defined_codes(fontsrc::raster_glyphs);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(defined[size_t(c)], c >= 32) << hex(c);
  // All 224 codes defined by 224 entries: none is defined twice.
  EXPECT_EQ(std::size(fontsrc::raster_glyphs), 224u);
}

TEST(RasterFontSource, EntriesAreInCodeOrder) {
  int previous = 31;
  for (const auto& g : fontsrc::raster_glyphs) {
    EXPECT_EQ(int(g.code), previous + 1);
    previous = g.code;
  }
}

// The label of each glyph is the character of the code page: ASCII, the house sign, the
// Cyrillic letters of code page 866, the shades, frames and blocks, and from 240 on the
// mathematical signs of code page 437 rather than Ё ё Є є and the other letters.
TEST(RasterFontSource, EachGlyphIsLabelledWithItsCharacter) {
  const char32_t graphics[] = U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀";
  const char32_t signs[] = U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■";
  static_assert(std::size(graphics) == 48 + 1 && std::size(signs) == 15 + 1);
  for (const auto& g : fontsrc::raster_glyphs) {
    const int c = g.code;
    char32_t expect = 0;
    if (c <= 126) expect = char32_t(c);
    else if (c == 127) expect = U'⌂';
    else if (c <= 175) expect = U'А' + char32_t(c - 128);
    else if (c <= 223) expect = graphics[c - 176];
    else if (c <= 239) expect = U'р' + char32_t(c - 224);
    else if (c <= 254) expect = signs[c - 240];
    if (expect) {
      EXPECT_EQ(std::string(g.ch), utf8(expect)) << hex(c);
    } else {
      // 255 has a sign of its own: a visible character, not a space.
      const std::string ch = g.ch;
      EXPECT_FALSE(ch.empty() || ch == " " || ch == "\u00A0") << hex(c);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The table

TEST(RasterFont, GlyphsSpelledOutInFullMatchByteForByte) {
  struct Case {
    int code;
    std::array<uint8_t, 16> rows;
  };
  const Case cases[] = {
      {48,
       {0x00, 0x00, 0x7c, 0xc6, 0xc6, 0xc6, 0xd6, 0xd6, 0xc6, 0xc6, 0xc6, 0x7c, 0x00, 0x00, 0x00,
        0x00}},
      {65,
       {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00,
        0x00}},
      {224,
       {0x00, 0x00, 0x00, 0x00, 0x00, 0xfc, 0xc6, 0xc6, 0xc6, 0xfc, 0xc0, 0xc0, 0x00, 0x00, 0x00,
        0x00}},
  };
  for (const auto& k : cases)
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(row_of(k.code, i), k.rows[size_t(i)]) << hex(k.code) << " row " << i;
}

TEST(RasterFont, OnlyTheBlankIsEmpty) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(row_of(32, i), 0) << "row " << i;
  for (int c = 33; c <= 255; ++c) EXPECT_GT(pixel_count(c), 0) << hex(c);
}

// A glyph copied and left unchanged shows up as a twin. Only letters that look the same in
// both alphabets share a glyph.
TEST(RasterFont, OnlyLatinAndCyrillicLookAlikesShareAGlyph) {
  const std::set<std::pair<int, int>> alike = {
      {'A', 0x80}, {'B', 0x82}, {'E', 0x85}, {'K', 0x8A}, {'M', 0x8C}, {'H', 0x8D},
      {'O', 0x8E}, {'P', 0x90}, {'C', 0x91}, {'T', 0x92}, {'X', 0x95}, {'a', 0xA0},
      {'e', 0xA5}, {'o', 0xAE}, {'c', 0xE1}, {'x', 0xE5},
  };
  for (int a = 32; a <= 255; ++a)
    for (int b = a + 1; b <= 255; ++b)
      if (same_glyph(a, b)) {
        EXPECT_TRUE(alike.count({a, b})) << hex(a) << " and " << hex(b) << " are the same glyph";
      }
}

// Capitals and digits stand on row 11 and reach up to row 2; the tail of Q, the feet of
// Д Ц Щ and the breve of Й are the only parts outside those rows.
TEST(RasterFont, CapitalsAndDigitsOccupyRows2To11) {
  for (int c = 32; c <= 255; ++c) {
    if (!is_latin_capital(c) && !is_cyrillic_capital(c) && !(c >= '0' && c <= '9')) continue;
    int top = 2, bottom = 11;
    if (c == kQ) bottom = 13;
    if (c == kDe || c == kTse || c == kShcha) bottom = 12;
    if (c == kShorti) top = 1;
    const Rows r = ink_rows(c);
    EXPECT_EQ(r.top, top) << hex(c);
    EXPECT_EQ(r.bottom, bottom) << hex(c);
  }
  // The breve of Й sits in row 1 above a body of the capitals' height.
  EXPECT_TRUE(row_has_ink(kShorti, 2));
}

TEST(RasterFont, LatinSmallLettersHaveXHeightAscendersAndDescenders) {
  const std::string ascenders = "bdfhkl", dotted = "ij", descenders = "gjpqy";
  for (int c = 'a'; c <= 'z'; ++c) {
    const Rows r = ink_rows(c);
    const bool asc = ascenders.find(char(c)) != std::string::npos;
    const bool dot = dotted.find(char(c)) != std::string::npos;
    const bool desc = descenders.find(char(c)) != std::string::npos;
    if (asc || dot) {
      EXPECT_EQ(r.top, 2) << char(c);
    } else if (c == 't') {
      EXPECT_TRUE(r.top > 2 && r.top < 5) << "t rises above the x-height, less than an ascender";
    } else {
      EXPECT_EQ(r.top, 5) << char(c);
    }
    EXPECT_EQ(r.bottom, desc ? 14 : 11) << char(c);
    // Every small letter has ink on its x-height line and its baseline.
    EXPECT_TRUE(row_has_ink(c, 5) && row_has_ink(c, 11)) << char(c);
  }
  // The dots of i and j stand apart from their stems.
  EXPECT_FALSE(row_has_ink('i', 4));
  EXPECT_FALSE(row_has_ink('j', 4));
}

// Of the Cyrillic small letters only д ц щ reach below the baseline; р and у keep within the
// x-height. б rises to the capitals' height, й has its breve and ф its stem above the x-height.
TEST(RasterFont, CyrillicSmallLettersKeepToTheXHeight) {
  for (int c = 32; c <= 255; ++c) {
    if (!is_cyrillic_small(c)) continue;
    const Rows r = ink_rows(c);
    const bool feet = c == kde || c == ktse || c == kshcha;
    EXPECT_EQ(r.bottom, feet ? 12 : 11) << hex(c);
    if (c == kbe) {
      EXPECT_EQ(r.top, 2) << hex(c);
    } else if (c == kshorti || c == kef) {
      EXPECT_TRUE(r.top >= 2 && r.top < 5) << hex(c);
    } else {
      EXPECT_EQ(r.top, 5) << hex(c);
    }
    EXPECT_TRUE(row_has_ink(c, 5) && row_has_ink(c, 11)) << hex(c);
  }
  EXPECT_EQ(ink_rows(ker).bottom, 11);
  EXPECT_EQ(ink_rows(ku).bottom, 11);
  // The breve of й is apart from the letter below it.
  EXPECT_FALSE(row_has_ink(kshorti, 4));
}

// Rows 12..15 hold descenders and the few marks that go below the line; rows 0..1 only the
// breve of Й, the lower half of the integral and the glyphs that fill the cell.
TEST(RasterFont, OnlyNamedGlyphsUseTheTopAndBottomRows) {
  const std::set<int> below = {kQ,  kDe, kTse, kShcha, kde, ktse, kshcha, 'g',  'j',
                               'p', 'q', 'y',  ',',    ';', '_',  '|',    0xF4, 0xF5};
  const std::set<int> above = {kShorti, 0xF5};
  for (int c = 33; c <= 255; ++c) {
    if (is_cell_filling(c)) continue;
    const Rows r = ink_rows(c);
    if (!below.count(c)) {
      EXPECT_LE(r.bottom, 11) << hex(c);
    }
    if (!above.count(c)) {
      EXPECT_GE(r.top, 2) << hex(c);
    }
  }
  EXPECT_FALSE(row_has_ink(kShorti, 0));
}

// Column 7 is the space between characters, except for the tails of Щ щ, the underscore
// (so that a row of them is one line) and the glyphs that fill the cell.
TEST(RasterFont, OnlyNamedGlyphsUseColumn7) {
  const std::set<int> wide = {kShcha, kshcha, '_'};
  for (int c = 33; c <= 255; ++c) {
    if (is_cell_filling(c)) continue;
    EXPECT_EQ(column_has_ink(c, 7), wide.count(c) == 1) << hex(c);
  }
  for (int i = 0; i < 16; ++i)
    if (row_has_ink('_', i)) {
      EXPECT_EQ(row_of('_', i), 0xFF) << "row " << i;
    }
}

// ---------------------------------------------------------------------------------------
// Frames

enum Line { none = 0, single = 1, twin = 2 };
struct Box {
  int code;
  Line up, down, left, right;
};
const Box kBoxes[] = {
    {179, single, single, none, none},      // │
    {180, single, single, single, none},    // ┤
    {181, single, single, twin, none},      // ╡
    {182, twin, twin, single, none},        // ╢
    {183, none, twin, single, none},        // ╖
    {184, none, single, twin, none},        // ╕
    {185, twin, twin, twin, none},          // ╣
    {186, twin, twin, none, none},          // ║
    {187, none, twin, twin, none},          // ╗
    {188, twin, none, twin, none},          // ╝
    {189, twin, none, single, none},        // ╜
    {190, single, none, twin, none},        // ╛
    {191, none, single, single, none},      // ┐
    {192, single, none, none, single},      // └
    {193, single, none, single, single},    // ┴
    {194, none, single, single, single},    // ┬
    {195, single, single, none, single},    // ├
    {196, none, none, single, single},      // ─
    {197, single, single, single, single},  // ┼
    {198, single, single, none, twin},      // ╞
    {199, twin, twin, none, single},        // ╟
    {200, twin, none, none, twin},          // ╚
    {201, none, twin, none, twin},          // ╔
    {202, twin, none, twin, twin},          // ╩
    {203, none, twin, twin, twin},          // ╦
    {204, twin, twin, none, twin},          // ╠
    {205, none, none, twin, twin},          // ═
    {206, twin, twin, twin, twin},          // ╬
    {207, single, none, twin, twin},        // ╧
    {208, twin, none, single, single},      // ╨
    {209, none, single, twin, twin},        // ╤
    {210, none, twin, single, single},      // ╥
    {211, twin, none, none, single},        // ╙
    {212, single, none, none, twin},        // ╘
    {213, none, single, none, twin},        // ╒
    {214, none, twin, none, single},        // ╓
    {215, twin, twin, single, single},      // ╫
    {216, single, single, twin, twin},      // ╪
    {217, single, none, single, none},      // ┘
    {218, none, single, none, single},      // ┌
};

// The pixels on one edge of a glyph, as a bit set: along a row for the top and bottom
// edges, down a column for the left and right edges.
uint32_t top_edge(int c) { return row_of(c, 0); }
uint32_t bottom_edge(int c) { return row_of(c, 15); }
uint32_t column_bits(int c, int col) {
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i)
    if (pixel(c, col, i)) bits |= 1u << i;
  return bits;
}
uint32_t left_edge(int c) { return column_bits(c, 0); }
uint32_t right_edge(int c) { return column_bits(c, 7); }

int bit_count(uint32_t v) { return std::popcount(v); }

// The positions of the lines, taken from the plain lines │ ║ ─ ═.
struct Lines {
  uint32_t vertical[3];  // edge pattern for none, single, double
  uint32_t horizontal[3];
};
Lines line_positions() {
  return {{0, top_edge(179), top_edge(186)}, {0, left_edge(196), left_edge(205)}};
}

TEST(RasterFontFrames, PlainLinesAreOnePixelSingleAndTwoPixelDouble) {
  const Lines p = line_positions();
  EXPECT_EQ(bit_count(p.vertical[single]), 1);
  EXPECT_EQ(bit_count(p.vertical[twin]), 2);
  EXPECT_EQ(bit_count(p.horizontal[single]), 1);
  EXPECT_EQ(bit_count(p.horizontal[twin]), 2);
  // A single line lies between the two of a double line, so that mixed joins meet.
  const auto between = [](uint32_t one, uint32_t two) {
    const uint32_t low = two & (~two + 1u), high = two & ~low;  // the lowest set bit
    return one > low && one < high;
  };
  EXPECT_TRUE(between(p.vertical[single], p.vertical[twin]));
  EXPECT_TRUE(between(p.horizontal[single], p.horizontal[twin]));
}

// Each box-drawing glyph leaves the cell at exactly the edges its lines run to, with the
// line pattern of the plain lines there and nothing on its other edges; so any glyph that
// leaves to the right meets any glyph that leaves to the left on the same rows, and so on.
TEST(RasterFontFrames, LinesLeaveTheCellWhereTheyJoinTheNeighbours) {
  const Lines p = line_positions();
  for (const auto& b : kBoxes) {
    EXPECT_EQ(top_edge(b.code), p.vertical[b.up]) << hex(b.code) << " top";
    EXPECT_EQ(bottom_edge(b.code), p.vertical[b.down]) << hex(b.code) << " bottom";
    EXPECT_EQ(left_edge(b.code), p.horizontal[b.left]) << hex(b.code) << " left";
    EXPECT_EQ(right_edge(b.code), p.horizontal[b.right]) << hex(b.code) << " right";
  }
  // Cell to cell: every pair of glyphs that can stand side by side or one above the other.
  for (const auto& a : kBoxes)
    for (const auto& b : kBoxes) {
      if (a.right && a.right == b.left) {
        EXPECT_EQ(right_edge(a.code), left_edge(b.code)) << hex(a.code) << hex(b.code);
      }
      if (a.down && a.down == b.up) {
        EXPECT_EQ(bottom_edge(a.code), top_edge(b.code)) << hex(a.code) << hex(b.code);
      }
    }
}

// A line that leaves the cell runs in unbroken from the edge to the middle of the cell, and
// nothing is drawn off the lines.
TEST(RasterFontFrames, LinesRunFromTheEdgeToTheMiddle) {
  const Lines p = line_positions();
  std::vector<int> line_cols, line_rows;
  for (int j = 0; j < 8; ++j)
    if ((p.vertical[single] | p.vertical[twin]) & (0x80u >> j)) line_cols.push_back(j);
  for (int i = 0; i < 16; ++i)
    if ((p.horizontal[single] | p.horizontal[twin]) & (1u << i)) line_rows.push_back(i);
  const int first_row = line_rows.front(), last_row = line_rows.back();
  const int first_col = line_cols.front(), last_col = line_cols.back();
  for (const auto& b : kBoxes) {
    for (int j : line_cols) {
      if (b.up && (p.vertical[b.up] & (0x80u >> j)))
        for (int i = 0; i <= first_row; ++i) {
          EXPECT_TRUE(pixel(b.code, j, i)) << hex(b.code) << " up " << j << "," << i;
        }
      if (b.down && (p.vertical[b.down] & (0x80u >> j)))
        for (int i = last_row; i <= 15; ++i) {
          EXPECT_TRUE(pixel(b.code, j, i)) << hex(b.code) << " down " << j << "," << i;
        }
    }
    for (int i : line_rows) {
      if (b.left && (p.horizontal[b.left] & (1u << i)))
        for (int j = 0; j <= first_col; ++j) {
          EXPECT_TRUE(pixel(b.code, j, i)) << hex(b.code) << " left " << j << "," << i;
        }
      if (b.right && (p.horizontal[b.right] & (1u << i)))
        for (int j = last_col; j <= 7; ++j) {
          EXPECT_TRUE(pixel(b.code, j, i)) << hex(b.code) << " right " << j << "," << i;
        }
    }
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 8; ++j) {
        const bool on_a_line = std::count(line_cols.begin(), line_cols.end(), j) ||
                               std::count(line_rows.begin(), line_rows.end(), i);
        if (!on_a_line) {
          EXPECT_FALSE(pixel(b.code, j, i)) << hex(b.code) << " stray pixel " << j << "," << i;
        }
      }
  }
}

// A corner is one connected stroke: no part of a single-line glyph floats free.
TEST(RasterFontFrames, SingleLineGlyphsAreOneConnectedStroke) {
  for (const auto& b : kBoxes) {
    if (b.up == twin || b.down == twin || b.left == twin || b.right == twin) continue;
    std::array<std::array<bool, 8>, 16> seen{};
    std::vector<std::pair<int, int>> todo;
    int start_i = -1, start_j = -1;
    for (int i = 0; i < 16 && start_i < 0; ++i)
      for (int j = 0; j < 8; ++j)
        if (pixel(b.code, j, i)) {
          start_i = i;
          start_j = j;
          break;
        }
    todo.push_back({start_i, start_j});
    seen[size_t(start_i)][size_t(start_j)] = true;
    int reached = 0;
    while (!todo.empty()) {
      auto [i, j] = todo.back();
      todo.pop_back();
      ++reached;
      const int di[] = {-1, 1, 0, 0}, dj[] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const int ni = i + di[k], nj = j + dj[k];
        if (ni < 0 || ni > 15 || nj < 0 || nj > 7 || seen[size_t(ni)][size_t(nj)] ||
            !pixel(b.code, nj, ni))
          continue;
        seen[size_t(ni)][size_t(nj)] = true;
        todo.push_back({ni, nj});
      }
    }
    EXPECT_EQ(reached, pixel_count(b.code)) << hex(b.code);
  }
}

TEST(RasterFontFrames, ShadesAreAlternatingRowPatterns) {
  struct Case {
    int code;
    uint8_t even, odd;  // row 0, 2, ... and row 1, 3, ...
  };
  const Case cases[] = {{176, 0x11, 0x44}, {177, 0x55, 0xAA}, {178, 0xDB, 0x6D}};
  for (const auto& k : cases)
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(row_of(k.code, i), i % 2 ? k.odd : k.even) << hex(k.code) << " row " << i;
  // Each shade is darker than the one before.
  EXPECT_LT(pixel_count(176), pixel_count(177));
  EXPECT_LT(pixel_count(177), pixel_count(178));
  EXPECT_LT(pixel_count(178), pixel_count(219));
}

// █ fills the cell; the half blocks fill their half of it exactly, so that ▀ over ▄ or ▌
// beside ▐ makes a full block and each meets its neighbours without a gap.
TEST(RasterFontFrames, BlocksFillTheirPartOfTheCell) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(row_of(219, i), 0xFF) << "█ row " << i;
    EXPECT_EQ(row_of(220, i), i >= 8 ? 0xFF : 0x00) << "▄ row " << i;
    EXPECT_EQ(row_of(221, i), 0xF0) << "▌ row " << i;
    EXPECT_EQ(row_of(222, i), 0x0F) << "▐ row " << i;
    EXPECT_EQ(row_of(223, i), i < 8 ? 0xFF : 0x00) << "▀ row " << i;
  }
}

// ---------------------------------------------------------------------------------------
// Signs

// 240..254 are signs, not letters: none of them repeats a letter's glyph (Ё would be Е with
// dots above it, with ink on the capitals' rows), and each has the shape of its sign.
TEST(RasterFontSigns, CodesFrom240AreMathematicalSigns) {
  for (int s = 240; s <= 254; ++s)
    for (int c = 32; c <= 255; ++c)
      if (is_letter(c)) {
        EXPECT_FALSE(same_glyph(s, c)) << hex(s) << " repeats " << hex(c);
      }

  // ≡: three equal solid bars and nothing else.
  std::vector<uint8_t> bars;
  for (int i = 0; i < 16; ++i)
    if (row_of(0xF0, i)) bars.push_back(row_of(0xF0, i));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_TRUE(bars[0] == bars[1] && bars[1] == bars[2]);
  EXPECT_GE(bit_count(bars[0]), 6);

  // ≥ and ≤ are mirror images of each other within columns 0..6.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j <= 6; ++j)
      EXPECT_EQ(pixel(0xF2, j, i), pixel(0xF3, 6 - j, i)) << j << "," << i;

  // ⌠ runs out at the bottom and ⌡ at the top on the same columns, so a tall integral joins.
  EXPECT_NE(bottom_edge(0xF4), 0u);
  EXPECT_EQ(bottom_edge(0xF4), top_edge(0xF5));
  EXPECT_EQ(top_edge(0xF4), 0u);
  EXPECT_EQ(bottom_edge(0xF5), 0u);

  // ° ⁿ ² are raised: their ink lies above the middle of the capitals.
  for (int s : {0xF8, 0xFC, 0xFD}) {
    EXPECT_GE(ink_rows(s).top, 2) << hex(s);
    EXPECT_LE(ink_rows(s).bottom, 6) << hex(s);
  }

  // ∙ and · are small dots on the middle line, ∙ the larger of the two.
  for (int s : {0xF9, 0xFA}) {
    EXPECT_GE(ink_rows(s).top, 5) << hex(s);
    EXPECT_LE(ink_rows(s).bottom, 9) << hex(s);
  }
  EXPECT_GT(pixel_count(0xF9), pixel_count(0xFA));
  EXPECT_LE(pixel_count(0xF9), 9);

  // ■ is a solid square block of at least 4 × 4 pixels, smaller than the cell.
  const Rows r = ink_rows(0xFE);
  int left = 8, right = -1;
  for (int j = 0; j < 8; ++j)
    if (column_has_ink(0xFE, j)) {
      left = std::min(left, j);
      right = j;
    }
  const int w = right - left + 1, h = r.bottom - r.top + 1;
  EXPECT_EQ(pixel_count(0xFE), w * h);
  EXPECT_GE(w, 4);
  EXPECT_LE(std::abs(w - h), 1);
  EXPECT_LT(w, 8);
}

// 255 has a glyph of its own, not a copy of any other.
TEST(RasterFontSigns, Code255HasAGlyphOfItsOwn) {
  EXPECT_GT(pixel_count(255), 0);
  for (int c = 32; c < 255; ++c) EXPECT_FALSE(same_glyph(255, c)) << hex(c);
}

}  // namespace
