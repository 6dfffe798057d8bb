// Design checks of the stroke glyphs for codes 128..255: Cyrillic letters, the medium shade,
// box drawing, blocks and signs. The glyphs are read back from the built table, as glyph
// drawing reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fonts/stroke_source.h"
#include "fonts/symbset.h"

namespace {

struct Cell {
  int col, row;
  auto operator<=>(const Cell&) const = default;
};
using Polyline = std::vector<Cell>;
using Cells = std::set<Cell>;

struct Segment {
  Cell a, b;
  auto operator<=>(const Segment&) const = default;
  bool vertical() const { return a.col == b.col; }
  bool horizontal() const { return a.row == b.row; }
};

// The polylines of a code's string in the built table: every pen-up starts a new one.
std::vector<Polyline> polylines(int code) {
  size_t at = 0;
  for (int passed = 0; passed < code - 32 && at < symbset_size; ++at)
    if (symbset[at] == 0) ++passed;
  std::vector<Polyline> lines;
  for (; at < symbset_size && symbset[at] != 0; ++at) {
    int v = symbset[at];
    int cell = (std::abs(v) - 1) & 0xFF;
    if (v < 0 || lines.empty()) lines.emplace_back();
    lines.back().push_back({cell % 8, cell / 8});
  }
  return lines;
}

// Segments with their ends in a fixed order, so that drawings compare regardless of direction.
std::set<Segment> segments(int code) {
  std::set<Segment> out;
  for (const Polyline& p : polylines(code))
    for (size_t i = 1; i < p.size(); ++i)
      out.insert({std::min(p[i - 1], p[i]), std::max(p[i - 1], p[i])});
  return out;
}

// The cells a glyph covers when one cell is one pixel.
Cells painted(int code) {
  Cells out;
  for (const Polyline& p : polylines(code)) {
    out.insert(p.front());
    for (size_t i = 1; i < p.size(); ++i) {
      int x = p[i - 1].col, y = p[i - 1].row;
      const int x1 = p[i].col, y1 = p[i].row;
      const int dx = std::abs(x1 - x), sx = x < x1 ? 1 : -1;
      const int dy = -std::abs(y1 - y), sy = y < y1 ? 1 : -1;
      for (int err = dx + dy;;) {
        out.insert({x, y});
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y += sy;
        }
      }
    }
  }
  return out;
}

int min_row(int code) {
  int r = 99;
  for (const Polyline& p : polylines(code))
    for (Cell c : p) r = std::min(r, c.row);
  return r;
}
int max_row(int code) {
  int r = -1;
  for (const Polyline& p : polylines(code))
    for (Cell c : p) r = std::max(r, c.row);
  return r;
}
bool uses_column(int code, int col) {
  for (const Polyline& p : polylines(code))
    for (Cell c : p)
      if (c.col == col) return true;
  return false;
}

// Columns a glyph covers on one row, or rows it covers in one column.
std::set<int> columns_on_row(const Cells& cells, int row) {
  std::set<int> out;
  for (Cell c : cells)
    if (c.row == row) out.insert(c.col);
  return out;
}
std::set<int> rows_in_column(const Cells& cells, int col) {
  std::set<int> out;
  for (Cell c : cells)
    if (c.col == col) out.insert(c.row);
  return out;
}

Cells transformed(const Cells& cells, int col_mul, int col_add, int row_mul, int row_add) {
  Cells out;
  for (Cell c : cells) out.insert({col_mul * c.col + col_add, row_mul * c.row + row_add});
  return out;
}

Cells rectangle(int col0, int col1, int row0, int row1) {
  Cells out;
  for (int c = col0; c <= col1; ++c)
    for (int r = row0; r <= row1; ++r) out.insert({c, r});
  return out;
}

const fontsrc::StrokeGlyph* source_of(int code) {
  for (const auto& g : fontsrc::stroke_glyphs)
    if (g.code == code) return &g;
  return nullptr;
}

// Splits a UTF-8 string into its characters.
std::vector<std::string> characters(const char* s) {
  std::vector<std::string> out;
  for (size_t i = 0; s[i];) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.emplace_back(s + i, n);
    i += n;
  }
  return out;
}

bool is_capital(int code) { return code >= 0x80 && code <= 0x9F; }
bool is_small(int code) { return (code >= 0xA0 && code <= 0xAF) || (code >= 0xE0 && code <= 0xEF); }

TEST(StrokeHigh, EachCodeHoldsTheCharacterOfTheDosCyrillicPage) {
  // 128..239 as in the DOS Cyrillic page, 240..254 the signs of the DOS Latin page, 255 the
  // no-break space.
  const auto expected = characters(
      "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
      "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "рстуфхцчшщъыьэюя≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
  ASSERT_EQ(expected.size(), 128u);
  const auto defined = fontsrc::defined_codes(fontsrc::stroke_glyphs);
  for (int code = 128; code <= 255; ++code) {
    ASSERT_TRUE(defined[code]) << "code " << code;
    EXPECT_EQ(source_of(code)->ch, expected[code - 128]) << "code " << code;
    const bool empty = code == 176 || code == 178 || code == 254;
    EXPECT_EQ(std::strlen(source_of(code)->path) == 0, empty) << "code " << code;
    EXPECT_EQ(polylines(code).empty(), empty) << "code " << code;
  }
}

TEST(StrokeHigh, NoPolylineRepeatsACellOrStandsAlone) {
  for (int code = 128; code <= 255; ++code)
    for (const Polyline& p : polylines(code)) {
      EXPECT_GE(p.size(), 2u) << "code " << code;
      for (size_t i = 1; i < p.size(); ++i) EXPECT_NE(p[i - 1], p[i]) << "code " << code;
    }
}

TEST(StrokeHigh, ColumnSevenOnlyForTailsFramesBlocksTheShadeAnd255) {
  auto may_use_7 = [](int code) {
    return code == 0x99 || code == 0xE9 || code == 177 || (code >= 179 && code <= 223) ||
           code == 255;
  };
  for (int code = 128; code <= 255; ++code)
    if (!may_use_7(code)) {
      EXPECT_FALSE(uses_column(code, 7)) << "code " << code;
    }
  // The tails of Щ and щ reach past the last stem into the spacing column.
  EXPECT_TRUE(uses_column(0x99, 7));
  EXPECT_TRUE(uses_column(0xE9, 7));
}

TEST(StrokeHigh, CapitalsStandOnRow3AndReachRow12) {
  for (int code = 0x80; code <= 0x9F; ++code) {
    const bool foot = code == 0x84 || code == 0x96 || code == 0x99;  // Д Ц Щ
    const bool breve = code == 0x89;                                 // Й
    EXPECT_EQ(min_row(code), foot ? 2 : 3) << "code " << code;
    EXPECT_EQ(max_row(code), breve ? 13 : 12) << "code " << code;
    EXPECT_FALSE(columns_on_row(painted(code), 3).empty()) << "code " << code;
  }
}

TEST(StrokeHigh, SmallLettersHaveTheirXHeightOnRow9AndNoDescenders) {
  for (int code = 0; code <= 255; ++code) {
    if (!is_small(code)) continue;
    const bool foot = code == 0xA4 || code == 0xE6 || code == 0xE9;  // д ц щ
    // б rises to the height of the Latin ascenders; й carries its breve above the x-height.
    const int top = code == 0xA1 ? 12 : code == 0xA9 ? 11 : 9;
    EXPECT_EQ(min_row(code), foot ? 2 : 3) << "code " << code;
    EXPECT_EQ(max_row(code), top) << "code " << code;
  }
  // р and у keep to the baseline, unlike p and y.
  EXPECT_EQ(min_row(0xE0), 3);
  EXPECT_EQ(min_row(0xE3), 3);
}

TEST(StrokeHigh, BrevesSitOnTheirRowsApartFromTheLetter) {
  struct Case {
    int code, first_row, last_row, body_top;
  };
  const Case cases[] = {{0x89, 13, 13, 12}, {0xA9, 10, 11, 9}};  // Й, й
  for (const Case& c : cases) {
    std::set<int> rows_above;
    for (Cell cell : painted(c.code))
      if (cell.row > c.body_top) rows_above.insert(cell.row);
    std::set<int> expected;
    for (int r = c.first_row; r <= c.last_row; ++r) expected.insert(r);
    EXPECT_EQ(rows_above, expected) << "code " << c.code;
    // The breve is a mark of its own: none of its polylines reaches down into the letter.
    for (const Polyline& p : polylines(c.code)) {
      bool above = false, in_body = false;
      for (Cell cell : p) (cell.row > c.body_top ? above : in_body) = true;
      EXPECT_FALSE(above && in_body) << "code " << c.code;
    }
  }
}

TEST(StrokeHigh, LettersShapedLikeLatinOnesAreDrawnTheSame) {
  const std::pair<int, char> pairs[] = {
      {0x80, 'A'}, {0x82, 'B'}, {0x85, 'E'}, {0x8A, 'K'}, {0x8C, 'M'}, {0x8D, 'H'},
      {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'}, {0x92, 'T'}, {0x95, 'X'}, {0xA0, 'a'},
      {0xA5, 'e'}, {0xAE, 'o'}, {0xE1, 'c'}, {0xE5, 'x'},
  };
  for (auto [cyrillic, latin] : pairs)
    EXPECT_EQ(segments(cyrillic), segments(latin)) << "code " << cyrillic;
}

TEST(StrokeHigh, OuterStemsOfLettersAreOutlined) {
  // A stem on the outer column 0 or 6 runs alongside a stroke on the column next to it. The
  // narrow ovals of Ю and ю are single lines.
  for (int code = 0x80; code <= 0xEF; ++code) {
    if (!is_capital(code) && !is_small(code)) continue;
    if (code == 0x9E || code == 0xEE) continue;
    const auto segs = segments(code);
    for (const Segment& s : segs) {
      if (!s.vertical() || (s.a.col != 0 && s.a.col != 6) || s.b.row - s.a.row < 4) continue;
      const int inner = s.a.col == 0 ? 1 : 5;
      int alongside = 0;
      for (const Segment& t : segs)
        if (t.vertical() && t.a.col == inner)
          alongside += std::max(0, std::min(s.b.row, t.b.row) - std::max(s.a.row, t.a.row));
      EXPECT_GE(2 * alongside, s.b.row - s.a.row) << "code " << code << " column " << s.a.col;
    }
  }
}

// Which sides a box-drawing character's lines leave by: 0 none, 1 a single line, 2 a double one.
struct Box {
  int code;
  const char* ch;
  int top, bottom, left, right;
};
const Box boxes[] = {
    {179, "│", 1, 1, 0, 0}, {180, "┤", 1, 1, 1, 0}, {181, "╡", 1, 1, 2, 0}, {182, "╢", 2, 2, 1, 0},
    {183, "╖", 0, 2, 1, 0}, {184, "╕", 0, 1, 2, 0}, {185, "╣", 2, 2, 2, 0}, {186, "║", 2, 2, 0, 0},
    {187, "╗", 0, 2, 2, 0}, {188, "╝", 2, 0, 2, 0}, {189, "╜", 2, 0, 1, 0}, {190, "╛", 1, 0, 2, 0},
    {191, "┐", 0, 1, 1, 0}, {192, "└", 1, 0, 0, 1}, {193, "┴", 1, 0, 1, 1}, {194, "┬", 0, 1, 1, 1},
    {195, "├", 1, 1, 0, 1}, {196, "─", 0, 0, 1, 1}, {197, "┼", 1, 1, 1, 1}, {198, "╞", 1, 1, 0, 2},
    {199, "╟", 2, 2, 0, 1}, {200, "╚", 2, 0, 0, 2}, {201, "╔", 0, 2, 0, 2}, {202, "╩", 2, 0, 2, 2},
    {203, "╦", 0, 2, 2, 2}, {204, "╠", 2, 2, 0, 2}, {205, "═", 0, 0, 2, 2}, {206, "╬", 2, 2, 2, 2},
    {207, "╧", 1, 0, 2, 2}, {208, "╨", 2, 0, 1, 1}, {209, "╤", 0, 1, 2, 2}, {210, "╥", 0, 2, 1, 1},
    {211, "╙", 2, 0, 0, 1}, {212, "╘", 1, 0, 0, 2}, {213, "╒", 0, 1, 0, 2}, {214, "╓", 0, 2, 0, 1},
    {215, "╫", 2, 2, 1, 1}, {216, "╪", 1, 1, 2, 2}, {217, "┘", 1, 0, 1, 0}, {218, "┌", 0, 1, 0, 1},
};

TEST(StrokeHigh, BoxLinesMeetTheEdgesAtTheSamePlacesInEveryGlyph) {
  // Where the plain lines cross the edges: the single and double verticals, and horizontals.
  const Cells bar = painted(179), double_bar = painted(186), dash = painted(196),
              double_dash = painted(205);
  const std::set<int> single_col = columns_on_row(bar, 14),
                      double_col = columns_on_row(double_bar, 14);
  const std::set<int> single_row = rows_in_column(dash, 0),
                      double_row = rows_in_column(double_dash, 0);
  ASSERT_EQ(single_col.size(), 1u);
  ASSERT_EQ(double_col.size(), 2u);
  ASSERT_EQ(single_row.size(), 1u);
  ASSERT_EQ(double_row.size(), 2u);
  // A double line lies either side of the single one, so that mixed joins are symmetric.
  EXPECT_LT(*double_col.begin(), *single_col.begin());
  EXPECT_GT(*double_col.rbegin(), *single_col.begin());
  EXPECT_LT(*double_row.begin(), *single_row.begin());
  EXPECT_GT(*double_row.rbegin(), *single_row.begin());

  auto expect = [](int kind, const std::set<int>& single, const std::set<int>& dbl) {
    return kind == 0 ? std::set<int>{} : kind == 1 ? single : dbl;
  };
  for (const Box& b : boxes) {
    EXPECT_EQ(source_of(b.code)->ch, std::string(b.ch)) << "code " << b.code;
    const Cells cells = painted(b.code);
    EXPECT_EQ(columns_on_row(cells, 14), expect(b.top, single_col, double_col)) << b.ch << " top";
    EXPECT_EQ(columns_on_row(cells, 0), expect(b.bottom, single_col, double_col))
        << b.ch << " bottom";
    EXPECT_EQ(rows_in_column(cells, 0), expect(b.left, single_row, double_row)) << b.ch << " left";
    EXPECT_EQ(rows_in_column(cells, 7), expect(b.right, single_row, double_row))
        << b.ch << " right";
  }
}

TEST(StrokeHigh, BoxGlyphsAreStraightLinesWithoutLooseEnds) {
  for (const Box& b : boxes) {
    const auto segs = segments(b.code);
    for (const Segment& s : segs) EXPECT_TRUE(s.vertical() || s.horizontal()) << b.ch;
    // Each polyline ends on an edge of the cell or on a line of another polyline.
    const auto lines = polylines(b.code);
    for (size_t i = 0; i < lines.size(); ++i) {
      for (Cell end : {lines[i].front(), lines[i].back()}) {
        bool held = end.col == 0 || end.col == 7 || end.row == 0 || end.row == 14;
        for (size_t j = 0; j < lines.size() && !held; ++j) {
          if (j == i) continue;
          for (size_t k = 1; k < lines[j].size(); ++k) {
            const Cell p = std::min(lines[j][k - 1], lines[j][k]),
                       q = std::max(lines[j][k - 1], lines[j][k]);
            if (end.col >= p.col && end.col <= q.col && end.row >= std::min(p.row, q.row) &&
                end.row <= std::max(p.row, q.row))
              held = true;
          }
        }
        EXPECT_TRUE(held) << b.ch << " end " << end.col << "," << end.row;
      }
    }
  }
}

TEST(StrokeHigh, MediumShadeIsAHatchOfOddColumnsAndOddRows) {
  Cells expected;
  for (int c = 0; c <= 7; ++c)
    for (int r = 0; r <= 14; ++r)
      if (c % 2 == 1 || r % 2 == 1) expected.insert({c, r});
  EXPECT_EQ(painted(177), expected);
  for (const Segment& s : segments(177)) EXPECT_TRUE(s.vertical() || s.horizontal());
}

TEST(StrokeHigh, BlocksFillTheirPartOfTheCellToItsEdges) {
  // At one pixel a cell, every block is solid over exactly its area.
  const Cells full = rectangle(0, 7, 0, 14);
  EXPECT_EQ(painted(219), full);
  const Cells lower = painted(220), left = painted(221), right = painted(222), upper = painted(223);
  for (int code = 219; code <= 223; ++code) {
    const Cells cells = painted(code);
    int c0 = 7, c1 = 0, r0 = 14, r1 = 0;
    for (Cell c : cells) {
      c0 = std::min(c0, c.col), c1 = std::max(c1, c.col), r0 = std::min(r0, c.row),
      r1 = std::max(r1, c.row);
    }
    EXPECT_EQ(cells, rectangle(c0, c1, r0, r1)) << "code " << code;
  }
  // The halves share no cell and together make the full block.
  auto join = [](Cells a, const Cells& b) {
    size_t n = a.size();
    a.insert(b.begin(), b.end());
    return std::make_pair(a, a.size() - n == b.size());
  };
  EXPECT_EQ(join(lower, upper), std::make_pair(full, true));
  EXPECT_EQ(join(left, right), std::make_pair(full, true));
  EXPECT_EQ(left.size(), right.size());
  EXPECT_TRUE(lower.count({0, 0}) && upper.count({0, 14}) && left.count({0, 0}) &&
              right.count({7, 0}));
  EXPECT_LE(std::abs(int(lower.size()) - int(upper.size())), 8);
}

TEST(StrokeHigh, SignsHaveTheShapesOfTheirMeaning) {
  // ≡ is three equal horizontal lines, evenly spaced.
  {
    const auto segs = segments(240);
    ASSERT_EQ(segs.size(), 3u);
    std::vector<int> rows;
    for (const Segment& s : segs) {
      EXPECT_TRUE(s.horizontal());
      EXPECT_EQ(s.a.col, segs.begin()->a.col);
      EXPECT_EQ(s.b.col, segs.begin()->b.col);
      rows.push_back(s.a.row);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows[1] - rows[0], rows[2] - rows[1]);
  }
  // ± puts its minus under the whole plus.
  {
    int plus_bottom = 99, minus_row = 99;
    for (const Segment& s : segments(241)) {
      if (s.vertical()) plus_bottom = std::min(plus_bottom, s.a.row);
      if (s.horizontal()) minus_row = std::min(minus_row, s.a.row);
    }
    EXPECT_LT(minus_row, plus_bottom);
  }
  // ≥ and ≤ are mirror images; so are ⌠ and ⌡ turned half round, and they stack into one
  // integral sign.
  EXPECT_EQ(transformed(painted(242), -1, 6, 1, 0), painted(243));
  EXPECT_EQ(transformed(painted(244), -1, 7, -1, 14), painted(245));
  EXPECT_FALSE(columns_on_row(painted(244), 0).empty());
  EXPECT_EQ(columns_on_row(painted(244), 0), columns_on_row(painted(245), 14));
  // ÷ is the same above and below its bar.
  {
    int bar = -1;
    for (const Segment& s : segments(246))
      if (s.horizontal() && s.b.col - s.a.col >= 4) bar = s.a.row;
    ASSERT_GE(bar, 0);
    EXPECT_EQ(transformed(painted(246), 1, 0, -1, 2 * bar), painted(246));
  }
  // ≈ is one wave drawn twice, one above the other.
  {
    const auto lines = polylines(247);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), lines[1].size());
    const int shift = lines[0][0].row - lines[1][0].row;
    EXPECT_NE(shift, 0);
    for (size_t i = 0; i < lines[0].size(); ++i)
      EXPECT_EQ(lines[0][i], (Cell{lines[1][i].col, lines[1][i].row + shift}));
  }
  // The degree sign and the superscripts sit high, above the middle of the small letters.
  for (int code : {248, 252, 253}) EXPECT_GE(min_row(code), 7) << "code " << code;
  // The two dots are small, the bullet larger than the middle dot.
  {
    auto extent = [](int code) {
      const Cells cells = painted(code);
      return std::make_pair(cells.rbegin()->col - cells.begin()->col + 1,
                            max_row(code) - min_row(code) + 1);
    };
    const auto bullet = extent(249), dot = extent(250);
    EXPECT_LE(bullet.first, 4);
    EXPECT_LE(bullet.second, 4);
    EXPECT_LT(dot.first * dot.second, bullet.first * bullet.second);
  }
}

}  // namespace
