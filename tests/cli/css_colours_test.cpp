// --background's colours as CSS writes them: every form read to its value, the rest refused.
#include "cli/css_colours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CssColours, Forms) {
  struct Case {
    const char* text;
    bool ok;
    COLORREF colour;
  };
  const Case cases[] = {
      {"#fff", true, RGB(255, 255, 255)},
      {"#F0a", true, RGB(255, 0, 170)},
      {"#1020a0", true, RGB(0x10, 0x20, 0xA0)},
      {"#1020A0", true, RGB(0x10, 0x20, 0xA0)},
      {"White", true, RGB(255, 255, 255)},
      {"DARKGREEN", true, RGB(0, 100, 0)},
      {"darkgreen", true, RGB(0, 100, 0)},
      {"rebeccapurple", true, RGB(0x66, 0x33, 0x99)},
      {"lightgoldenrodyellow", true, RGB(0xFA, 0xFA, 0xD2)},
      {"grey", true, RGB(128, 128, 128)},
      {"rgb(255,0,0)", true, RGB(255, 0, 0)},
      {"rgb(255, 0, 0)", true, RGB(255, 0, 0)},
      {"RGB( 1 , 2 , 3 )", true, RGB(1, 2, 3)},
      {"rgb(10 20 30)", true, RGB(10, 20, 30)},
      {"rgb(100%, 50%, 0%)", true, RGB(255, 128, 0)},
      {"rgb(12.5%, 0%, 0%)", true, RGB(32, 0, 0)},
      {"#ffff", false, 0},  // neither #rgb nor #rrggbb
      {"#ggg", false, 0},
      {"#", false, 0},
      {"", false, 0},
      {"transparent", false, 0},  // no colour: the option takes it as none
      {"chartreux", false, 0},
      {"darkgreen2", false, 0},
      {"rgb(256,0,0)", false, 0},
      {"rgb(1,2)", false, 0},
      {"rgb(1,2,3,4)", false, 0},
      {"rgb(1, 2 3)", false, 0},  // commas between all or none
      {"rgb(1,,2)", false, 0},
      {"rgb(101%,0%,0%)", false, 0},
      {"rgb(-1,0,0)", false, 0},
      {"rgb(1.5,0,0)", false, 0},  // fractions only in percentages
      {"rgb(1,2,3", false, 0},
  };
  for (const Case& c : cases) {
    COLORREF got = 0x12345678;
    EXPECT_EQ(read_css_colour(c.text, &got), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(got, c.colour) << c.text;
    }
  }
}

// The table is in order, without a name twice, and every name reads back, in any case.
TEST(CssColours, Table) {
  ASSERT_EQ(css_colour_count(), 148u);
  for (size_t i = 0; i < css_colour_count(); ++i) {
    const std::string name = css_colour_name(i);
    if (i > 0) {
      EXPECT_LT(std::strcmp(css_colour_name(i - 1), name.c_str()), 0) << name;
    }
    std::string upper = name;
    for (char& ch : upper) ch = char(ch - 'a' + 'A');
    COLORREF a = 0, b = 1;
    EXPECT_TRUE(read_css_colour(name, &a)) << name;
    EXPECT_TRUE(read_css_colour(upper, &b)) << upper;
    EXPECT_EQ(a, b) << name;
  }
}
