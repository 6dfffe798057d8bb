// The design of the stroke font's codes 32..127: heights, baseline, descenders, the spare
// column and the outlined stems, checked on the built table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fonts/glyph_source.h"
#include "fonts/stroke_source.h"
#include "fonts/symbset.h"

namespace {

struct Cell {
  int col, row;
  bool operator==(const Cell&) const = default;
};
using Polyline = std::vector<Cell>;
using Glyph = std::vector<Polyline>;

// Decodes the string of a code from symbset, found by counting terminators.
Glyph glyph(int code) {
  size_t at = 0;
  for (int passed = 0; passed < code - 32 && at < symbset_size; ++at)
    if (symbset[at] == 0) ++passed;
  Glyph g;
  for (; at < symbset_size && symbset[at] != 0; ++at) {
    int v = symbset[at];
    int n = (std::abs(v) - 1) & 0xFF;
    if (v < 0 || g.empty()) g.emplace_back();
    g.back().push_back({n % 8, n / 8});
  }
  return g;
}

int min_row(const Glyph& g) {
  int m = 99;
  for (const auto& p : g)
    for (Cell c : p) m = std::min(m, c.row);
  return m;
}
int max_row(const Glyph& g) {
  int m = -1;
  for (const auto& p : g)
    for (Cell c : p) m = std::max(m, c.row);
  return m;
}
int max_col(const Glyph& g) {
  int m = -1;
  for (const auto& p : g)
    for (Cell c : p) m = std::max(m, c.col);
  return m;
}

std::string name(int code) {
  return "'" + std::string(1, char(code)) + "' (" + std::to_string(code) + ")";
}

std::vector<int> range(char first, char last) {
  std::vector<int> r;
  for (int c = first; c <= last; ++c) r.push_back(c);
  return r;
}

bool is_letter_or_digit(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Vertical edges of a glyph as (column, low row, high row).
struct Span {
  int col, lo, hi;
};
std::vector<Span> verticals(const Glyph& g) {
  std::vector<Span> r;
  for (const auto& p : g)
    for (size_t i = 1; i < p.size(); ++i)
      if (p[i].col == p[i - 1].col && p[i].row != p[i - 1].row)
        r.push_back({p[i].col, std::min(p[i].row, p[i - 1].row), std::max(p[i].row, p[i - 1].row)});
  return r;
}
// Horizontal edges as (row, left column, right column), in the same form.
std::vector<Span> horizontals(const Glyph& g) {
  std::vector<Span> r;
  for (const auto& p : g)
    for (size_t i = 1; i < p.size(); ++i)
      if (p[i].row == p[i - 1].row && p[i].col != p[i - 1].col)
        r.push_back({p[i].row, std::min(p[i].col, p[i - 1].col), std::max(p[i].col, p[i - 1].col)});
  return r;
}
int overlap(const Span& a, const Span& b) {
  return std::max(0, std::min(a.hi, b.hi) - std::max(a.lo, b.lo));
}

TEST(StrokeAscii, EveryCodeFrom33To127HasAGlyph) {
  const auto defined = fontsrc::defined_codes(fontsrc::stroke_glyphs);
  for (int code = 33; code <= 127; ++code) {
    EXPECT_TRUE(defined[code]) << name(code);
    EXPECT_FALSE(glyph(code).empty()) << name(code);
  }
}

TEST(StrokeAscii, EntriesNameTheCharacterTheyDraw) {
  for (const auto& g : fontsrc::stroke_glyphs) {
    if (g.code > 127) continue;
    const std::string expected = g.code == 127 ? "\u2302" : std::string(1, char(g.code));
    EXPECT_EQ(g.ch, expected) << "code " << int(g.code);
  }
}

TEST(StrokeAscii, CapitalsAndDigitsStandOnTheBaselineAndReachRow12) {
  std::vector<int> codes = range('A', 'Z');
  for (int c : range('0', '9')) codes.push_back(c);
  for (int code : codes) {
    Glyph g = glyph(code);
    EXPECT_EQ(max_row(g), 12) << name(code);
    // The tail of Q hangs below the baseline; its body still stands on it.
    EXPECT_EQ(min_row(g), code == 'Q' ? 1 : 3) << name(code);
    bool on_baseline = false;
    for (const auto& p : g)
      for (Cell c : p) on_baseline |= c.row == 3;
    EXPECT_TRUE(on_baseline) << name(code);
  }
}

TEST(StrokeAscii, SmallLettersHaveTheirXHeightAscendersAndDescenders) {
  const std::set<int> ascenders = {'b', 'd', 'f', 'h', 'k', 'l'};
  const std::set<int> descenders = {'g', 'j', 'p', 'q', 'y'};
  // Above the x-height without being ascenders: the dots of i and j, the short stem of t.
  const std::set<int> above = {'i', 'j', 't'};
  for (int code : range('a', 'z')) {
    Glyph g = glyph(code);
    if (ascenders.count(code)) {
      EXPECT_EQ(max_row(g), 12) << name(code);
    } else if (above.count(code)) {
      EXPECT_TRUE(max_row(g) > 9 && max_row(g) <= 12) << name(code);
    } else {
      EXPECT_EQ(max_row(g), 9) << name(code);
    }
    EXPECT_EQ(min_row(g), descenders.count(code) ? 0 : 3) << name(code);
    // Every small letter's body spans the x-height: some stroke meets row 9.
    bool at_x_height = false;
    for (const auto& p : g)
      for (size_t i = 1; i < p.size(); ++i)
        at_x_height |=
            std::min(p[i].row, p[i - 1].row) <= 9 && std::max(p[i].row, p[i - 1].row) >= 9;
    EXPECT_TRUE(at_x_height) << name(code);
  }
}

TEST(StrokeAscii, OnlyDescendersTailsAndBracketsGoBelowTheBaseline) {
  // The lowest row of every glyph that goes below row 3; all others stop at row 3 or above.
  const std::map<int, int> below = {
      {'g', 0}, {'j', 0}, {'p', 0}, {'q', 0}, {'y', 0},  // descenders
      {'Q', 1}, {',', 1}, {';', 1}, {'_', 1},            // tails and the underscore
      {'(', 2}, {')', 2}, {'[', 2}, {']', 2}, {'{', 2}, {'}', 2}, {'|', 2},  // bracket height
  };
  for (int code = 33; code <= 127; ++code) {
    auto it = below.find(code);
    if (it != below.end()) {
      EXPECT_EQ(min_row(glyph(code)), it->second) << name(code);
    } else {
      EXPECT_GE(min_row(glyph(code)), 3) << name(code);
    }
  }
}

TEST(StrokeAscii, ColumnSevenIsLeftAsSpaceExceptByTheUnderscore) {
  for (int code = 33; code <= 127; ++code) {
    if (code == '_') continue;
    EXPECT_LE(max_col(glyph(code)), 6) << name(code);
  }
  // The underscore spans the whole cell so that a run of them joins into one line.
  Glyph u = glyph('_');
  ASSERT_EQ(horizontals(u).size(), 1u);
  EXPECT_EQ(horizontals(u)[0].lo, 0);
  EXPECT_EQ(horizontals(u)[0].hi, 7);
}

TEST(StrokeAscii, LetterAndDigitStemsAreTwoStrokesOneColumnApart) {
  // A vertical stroke of four rows or more has a partner on a neighbouring column for at least
  // half its length; the middle stem of m is single by design.
  for (int code = 33; code <= 127; ++code) {
    if (!is_letter_or_digit(code)) continue;
    auto runs = verticals(glyph(code));
    for (const Span& r : runs) {
      if (r.hi - r.lo < 4) continue;
      if (code == 'm' && r.col == 3) continue;
      int partnered = 0;
      for (const Span& s : runs)
        if (std::abs(s.col - r.col) == 1) partnered += overlap(r, s);
      EXPECT_GE(2 * partnered, r.hi - r.lo)
          << name(code) << " column " << r.col << " rows " << r.lo << ".." << r.hi;
    }
  }
}

TEST(StrokeAscii, LetterAndDigitHorizontalStrokesAreSingle) {
  // No two horizontal strokes lie on neighbouring rows side by side for two columns or more.
  for (int code = 33; code <= 127; ++code) {
    if (!is_letter_or_digit(code)) continue;
    auto runs = horizontals(glyph(code));
    for (const Span& a : runs)
      for (const Span& b : runs)
        if (b.col == a.col + 1) {
          EXPECT_LT(overlap(a, b), 2) << name(code) << " rows " << a.col << " and " << b.col;
        }
  }
}

TEST(StrokeAscii, EveryPolylineDrawsAndNoLineIsEmpty) {
  for (int code = 33; code <= 127; ++code)
    for (const auto& p : glyph(code)) {
      EXPECT_GE(p.size(), 2u) << name(code) << ": a move with no line after it";
      for (size_t i = 1; i < p.size(); ++i) EXPECT_FALSE(p[i] == p[i - 1]) << name(code);
    }
}

TEST(StrokeAscii, NoTwoGlyphsAreAlike) {
  // Compared as sets of segments, so that the same drawing in another stroke order counts too.
  std::map<std::set<std::pair<int, int>>, int> seen;
  for (int code = 33; code <= 127; ++code) {
    std::set<std::pair<int, int>> segments;
    for (const auto& p : glyph(code))
      for (size_t i = 1; i < p.size(); ++i) {
        int a = p[i - 1].row * 8 + p[i - 1].col, b = p[i].row * 8 + p[i].col;
        segments.insert({std::min(a, b), std::max(a, b)});
      }
    auto [it, fresh] = seen.emplace(segments, code);
    EXPECT_TRUE(fresh) << name(code) << " is drawn like " << name(it->second);
  }
}

}  // namespace
