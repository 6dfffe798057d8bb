// The stroke font table as glyph drawing reads it: 224 zero-terminated strings back to back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <vector>

#include "fonts/symbset.h"

namespace {

std::span<const int8_t> table() { return {symbset, symbset_size}; }

// Offset of the first byte of code's string, found the way glyph drawing finds it: by
// counting terminators from the start of the table.
size_t string_offset(int code) {
  size_t at = 0;
  for (int passed = 0; passed < code - 32 && at < symbset_size; ++at)
    if (symbset[at] == 0) ++passed;
  return at;
}

std::vector<uint8_t> string_bytes(int code) {
  std::vector<uint8_t> bytes;
  for (size_t at = string_offset(code); at < symbset_size && symbset[at] != 0; ++at)
    bytes.push_back(uint8_t(symbset[at]));
  return bytes;
}

// Cell index named by a stroke byte, worked out in 8 bits (-128 names cell 127).
int cell_of(int8_t v) { return (std::abs(int(v)) - 1) & 0xFF; }

TEST(StrokeTable, HoldsExactly224StringsAndEndsWithATerminator) {
  ASSERT_GT(symbset_size, 224u);
  size_t terminators = 0;
  for (int8_t v : table()) terminators += v == 0;
  EXPECT_EQ(terminators, 224u);
  EXPECT_EQ(table().back(), 0);
}

TEST(StrokeTable, EveryNonEmptyStringBeginsWithAPenUp) {
  for (int code = 32; code <= 255; ++code) {
    size_t at = string_offset(code);
    if (at < symbset_size && symbset[at] != 0) {
      EXPECT_LT(symbset[at], 0) << "code " << code;
    }
  }
}

TEST(StrokeTable, NoCellAboveRow14) {
  // Row 15 is the anchor row; the largest cell a glyph may name is 119 (column 7, row 14).
  for (int code = 32; code <= 255; ++code)
    for (uint8_t b : string_bytes(code)) EXPECT_LE(cell_of(int8_t(b)), 119) << "code " << code;
}

TEST(StrokeTable, OnlyTheBlankTheLightAndDarkShadesAndTheBlackSquareAreEmpty) {
  const std::set<int> empty = {32, 176, 178, 254};
  for (int code = 32; code <= 255; ++code)
    EXPECT_EQ(string_bytes(code).empty(), empty.count(code) == 1) << "code " << code;
}

TEST(StrokeTable, TellingGlyphsAreByteExact) {
  struct Case {
    int code;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {33, {0xe3, 0x25, 0x24, 0x1c, 0x1d, 0xcb, 0x65, 0x64, 0x34, 0x35}},
      {48,
       {0xdf, 0x59, 0x62, 0x66, 0x5f, 0x27, 0x1e, 0x1a, 0x21, 0xe6, 0x62, 0x9a, 0x1e, 0xd6, 0x56}},
      {65, {0xe6, 0x19, 0x49, 0x64, 0x4f, 0x1f, 0x1e, 0x4e, 0x5c, 0x4a, 0x1a, 0xc6, 0x3e}},
      {224, {0xb6, 0x1a, 0x19, 0x49, 0x4e, 0x47, 0x37, 0x2e, 0x2a, 0xd2, 0x4e}},
  };
  for (const Case& c : cases) EXPECT_EQ(string_bytes(c.code), c.bytes) << "code " << c.code;
}

TEST(StrokeTable, CountingTerminatorsFindsEachString) {
  // The blank is only its terminator, so the exclamation mark starts right after it.
  EXPECT_EQ(symbset[0], 0);
  EXPECT_EQ(string_offset(33), 1u);
  EXPECT_EQ(uint8_t(symbset[1]), 0xe3);
  // The last string is code 255's, and its terminator is the table's last byte.
  size_t last = string_offset(255);
  EXPECT_EQ(last + string_bytes(255).size() + 1, symbset_size);
}

}  // namespace
