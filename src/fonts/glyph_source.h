// The readable sources of the two fonts, and the compile-time code that turns them into
// the byte tables.
//
// A raster glyph is 16 rows of 8 characters, '#' a set pixel and '.' a clear one:
//   { 0x41, "A", { "........", "........", "...#....", ... } },
// A stroke glyph is a list of polylines separated by '|', each a list of (column,row)
// cells separated by blanks, row 0 at the bottom; the first cell of a polyline is a move,
// the others are lines:
//   { 0x21, "!", "4,3 4,4 3,4 3,3 4,3 | 4,6 4,12 3,12 3,6 4,6" },
// An empty path draws nothing.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace fontsrc {

struct RasterGlyph {
  uint8_t code;
  const char* ch;  // the character it stands for, UTF-8
  const char* rows[16];
};

struct StrokeGlyph {
  uint8_t code;
  const char* ch;
  const char* path;
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Number of stroke bytes in a path (each cell is one byte); throws on a malformed path.
consteval size_t path_bytes(const char* p) {
  size_t n = 0;
  size_t i = 0;
  while (p[i]) {
    char c = p[i];
    if (c == ' ' || c == '|') {
      ++i;
      continue;
    }
    if (!is_digit(c)) throw "stroke path: expected a column";
    int col = 0, row = 0;
    while (is_digit(p[i])) col = col * 10 + (p[i++] - '0');
    if (p[i] != ',') throw "stroke path: expected ',' between column and row";
    ++i;
    if (!is_digit(p[i])) throw "stroke path: expected a row";
    while (is_digit(p[i])) row = row * 10 + (p[i++] - '0');
    if (col > 7 || row > 15) throw "stroke path: cell outside the 8 x 16 grid";
    ++n;
  }
  return n;
}

// Writes the stroke bytes of a path at out; returns how many were written.
consteval size_t path_encode(const char* p, int8_t* out) {
  size_t n = 0;
  size_t i = 0;
  bool pen_up = true;
  while (p[i]) {
    char c = p[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (c == '|') {
      pen_up = true;
      ++i;
      continue;
    }
    int col = 0, row = 0;
    while (is_digit(p[i])) col = col * 10 + (p[i++] - '0');
    ++i;
    while (is_digit(p[i])) row = row * 10 + (p[i++] - '0');
    int cell = row * 8 + col;
    // Pen-up to cell n is 255 - n as an unsigned byte, i.e. -(n + 1); pen-down is n + 1.
    out[n++] = static_cast<int8_t>(pen_up ? -(cell + 1) : cell + 1);
    pen_up = false;
  }
  return n;
}

// Index of code's entry, or N when it has none.
template <size_t N>
constexpr size_t find_stroke(const StrokeGlyph (&glyphs)[N], int code) {
  size_t found = N;
  for (size_t i = 0; i < N; ++i) {
    if (glyphs[i].code == code) {
      if (found != N) throw "stroke font: a code is defined twice";
      found = i;
    }
  }
  return found;
}

// Size of the stroke table: every code 32..255 gets its string and a terminator; a code
// with no entry gets the empty string.
template <size_t N>
consteval size_t stroke_table_size(const StrokeGlyph (&glyphs)[N]) {
  size_t total = 0;
  for (int code = 32; code <= 255; ++code) {
    if (size_t i = find_stroke(glyphs, code); i != N) total += path_bytes(glyphs[i].path);
    total += 1;
  }
  return total;
}

template <size_t Size, size_t N>
consteval std::array<int8_t, Size> build_stroke_table(const StrokeGlyph (&glyphs)[N]) {
  std::array<int8_t, Size> t{};
  size_t at = 0;
  for (int code = 32; code <= 255; ++code) {
    if (size_t i = find_stroke(glyphs, code); i != N)
      at += path_encode(glyphs[i].path, t.data() + at);
    t[at++] = 0;
  }
  if (at != Size) throw "stroke font: size mismatch";
  return t;
}

template <size_t N>
consteval std::array<uint8_t, size_t{224} * 16> build_raster_table(const RasterGlyph (&glyphs)[N]) {
  std::array<uint8_t, size_t{224} * 16> t{};
  std::array<bool, 256> seen{};
  for (const auto& g : glyphs) {
    if (g.code < 32) throw "raster font: code below 32";
    if (seen[g.code]) throw "raster font: a code is defined twice";
    seen[g.code] = true;
    for (int i = 0; i < 16; ++i) {
      const char* r = g.rows[i];
      if (!r) throw "raster font: a glyph needs 16 rows";
      uint8_t byte = 0;
      for (int j = 0; j < 8; ++j) {
        if (r[j] == '#') byte |= uint8_t(0x80 >> j);
        else if (r[j] != '.') throw "raster font: rows are 8 characters of '#' and '.'";
      }
      if (r[8] != 0) throw "raster font: rows are 8 characters of '#' and '.'";
      t[size_t(g.code - 32) * 16 + size_t(i)] = byte;
    }
  }
  return t;
}

// Which codes a source defines, for the tests that check every code has its glyph.
template <size_t N>
constexpr std::array<bool, 256> defined_codes(const StrokeGlyph (&glyphs)[N]) {
  std::array<bool, 256> d{};
  for (const auto& g : glyphs) d[g.code] = true;
  return d;
}
template <size_t N>
constexpr std::array<bool, 256> defined_codes(const RasterGlyph (&glyphs)[N]) {
  std::array<bool, 256> d{};
  for (const auto& g : glyphs) d[g.code] = true;
  return d;
}

}  // namespace fontsrc
