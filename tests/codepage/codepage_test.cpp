// Code pages 1251 and 866: conversions to and from UTF-8, and OemToAnsi.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/codepage.h"

namespace {

// Checks the conversions between UTF-8 and the two code pages, and OemToAnsi, which goes from 866
// to 1251 directly. Fixed tables pin single characters, and loops over the byte values cover the
// rest by validity or by a round trip. Input is built here from ints, because a char in braces
// would reject constants such as 0xC0 as narrowing where char is signed.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += char(v);
  return s;
}

TEST(Codepage, Cp1251ToUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ZO file", "ZO file"},
      {bytes({0xC0, 0xDF, 0xE0, 0xFF}), "АЯая"},
      {bytes({0xA8, 0xB8, 0xB9}), "Ёё№"},
      {bytes({0x80, 0x88, 0x96, 0x97, 0xAB, 0xBB}), "Ђ€–—«»"},
      {bytes({0xA1, 0xA2, 0xB2, 0xB3, 0xA5, 0xB4}), "ЎўІіҐґ"},
      {bytes({0x98}), "\xEF\xBF\xBD"},  // undefined in 1251: the replacement character
  };
  for (const Case& c : cases) EXPECT_EQ(cp::cp1251_to_utf8(c.in), c.out);
}

TEST(Codepage, EveryByteGivesValidUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_TRUE(cp::valid_utf8(cp::cp1251_to_utf8(all)));
  EXPECT_TRUE(cp::valid_utf8(cp::cp866_to_utf8(all)));
}

TEST(Codepage, Utf8ToCp1251RoundTrip) {
  std::string all;
  // 0x98 is left out because it turns into the replacement character, which has no byte in 1251 to
  // return to.
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all += char(b);
  EXPECT_EQ(cp::utf8_to_cp1251(cp::cp1251_to_utf8(all)), all);
}

TEST(Codepage, Utf8ToCp1251Substitutes) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A well-formed character outside 1251 costs one question mark whatever its length, so four-byte
  // input gives one. Malformed input costs one for each byte: the three bytes of the surrogate
  // give three.
  const Case cases[] = {
      {"Экран VGA", CP1251("Экран VGA")},
      {"╔═╗ √", "??? ?"},  // not in 1251
      {"a\xFF"
       "b",
       "a?b"},                  // a stray byte
      {"\xC3", "?"},            // cut sequence
      {"\xC0\x80", "??"},       // overlong
      {"\xED\xA0\x80", "???"},  // surrogate
      {"😀", "?"},               // four bytes, outside 1251
  };
  for (const Case& c : cases) EXPECT_EQ(cp::utf8_to_cp1251(c.in), c.out) << c.in;
}

TEST(Codepage, ValidUtf8) {
  EXPECT_TRUE(cp::valid_utf8(""));
  EXPECT_TRUE(cp::valid_utf8("plain/path.zo"));
  EXPECT_TRUE(cp::valid_utf8("рисунок"));
  // In 1251 the word starts with 0xF0, which UTF-8 reads as the lead of a four-byte sequence, but
  // the next byte, 0xE8, is no continuation byte.
  EXPECT_FALSE(cp::valid_utf8(CP1251("рисунок")));
  EXPECT_FALSE(cp::valid_utf8("\xE0\xA0"));
}

TEST(Codepage, Cp866ToUtf8) {
  // The lower case letters lie in two runs, 0xA0..0xAF and 0xE0..0xEF, with the frame characters
  // between them, so the ends of both are checked.
  EXPECT_EQ(cp::cp866_to_utf8(bytes({0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF, 0xF0, 0xF1})), "АЯапряЁё");
  EXPECT_EQ(cp::cp866_to_utf8(bytes({0xC9, 0xCD, 0xBB, 0xB3, 0xDB, 0xB0, 0xFB, 0xFC})), "╔═╗│█░√№");
}

TEST(Codepage, Utf8ToCp866RoundTrip) {
  std::string all;
  // No byte is skipped here, unlike in the 1251 round trip: each of the 255 has a character of its
  // own in 866.
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(cp::utf8_to_cp866(cp::cp866_to_utf8(all)), all);
}

TEST(Codepage, Utf8ToCp866) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ZO 1991", "ZO 1991"},
      {"АЯапря", bytes({0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF})},
      {"Съешь", bytes({0x91, 0xEA, 0xA5, 0xE8, 0xEC})},
      {"Ёё№°", bytes({0xF0, 0xF1, 0xFC, 0xF8})},
      {"╔═╗│█░√", bytes({0xC9, 0xCD, 0xBB, 0xB3, 0xDB, 0xB0, 0xFB})},
      {"«Ђ€»", "????"},  // in 1251, not in 866
      {"a\xFF"
       "b",
       "a?b"},             // a stray byte
      {"\xD0", "?"},       // cut sequence
      {"\xC0\x80", "??"},  // overlong
      {"😀", "?"},          // four bytes, outside 866
  };
  for (const Case& c : cases) EXPECT_EQ(cp::utf8_to_cp866(c.in), c.out) << c.in;
}

TEST(OemToAnsi, LettersAndSigns) {
  struct Case {
    std::string oem;
    std::string ansi;
  };
  const Case cases[] = {
      {"", ""},
      {"Plain ASCII 123", "Plain ASCII 123"},
      {bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2}), CP1251("Привет")},
      {bytes({0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF}), CP1251("АЯапря")},
      {bytes({0xF0, 0xF1, 0xFC, 0xF8, 0xFA}), CP1251("Ёё№°·")},
      {bytes({0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xFD, 0xFF}),
       bytes({0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, 0xA4, 0xA0})},  // Єє Її Ўў ¤ nbsp
  };
  for (const Case& c : cases) {
    char out[80];
    // The filler is not zero, so the string read back ends in the right place just when OemToAnsi
    // writes its own terminator.
    std::memset(out, 0x55, sizeof out);
    OemToAnsi(c.oem.c_str(), out);
    EXPECT_EQ(std::string(out), c.ansi);
  }
}

TEST(OemToAnsi, CharactersWithout1251CounterpartBecomeQuestionMark) {
  std::string oem;
  for (int b = 0xB0; b <= 0xDF; ++b) oem += char(b);  // shades, frames, blocks
  oem += bytes({0xF9, 0xFB, 0xFE});                   // ∙ √ ■
  // The source has 48 + 3 = 51 bytes, which with the zero byte fits the 80.
  char out[80];
  OemToAnsi(oem.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(oem.size(), '?'));
}

TEST(OemToAnsi, WritesExactlyTheSourceLength) {
  const char src[] = "\x84\xAE\xAC";
  char out[8];
  std::memset(out, 0x55, sizeof out);
  OemToAnsi(src, out);
  // Three source bytes fill out[0] to out[2], so the terminator belongs at index 3 and the filler
  // must survive from index 4.
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 0x55);  // nothing written past the zero byte
}

}  // namespace
