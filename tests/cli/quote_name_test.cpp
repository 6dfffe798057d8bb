// Names and texts shown on a terminal: every control range escaped, readably and
// reversibly; printable names, in any script, left as they are.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "cli/quote_name.h"

namespace {

// Checks how names and free texts are made fit for a terminal. Each row pairs a raw name with its
// expected form, and one parameterized test runs quote_name over the rows. A name with nothing to
// escape comes back unchanged; otherwise the whole name is put in $'...' form. escape_text is
// tested apart, as it adds no quotes.
struct QuoteCase {
  const char* what;
  std::string name;
  std::string shown;
};

// Octal escapes have three digits, so a digit that follows cannot be taken into them: byte 0x9B
// before "31m" gives \23331m. The split literals do the same for the C++ source, where a hex
// escape would swallow the next hex digits.
const QuoteCase quote_cases[] = {
    {"plain name", "examples/cga_star.zo", "examples/cga_star.zo"},
    {"blank and quote stay plain", "my 'old' pic.zo", "my 'old' pic.zo"},
    {"Cyrillic and CJK in UTF-8", "рисунок/图.zo", "рисунок/图.zo"},
    {"empty", "", ""},
    {"newline", "a\nb.zo", "$'a\\nb.zo'"},
    {"escape sequence that sets the title", "\x1b]0;owned\x07.zo", "$'\\033]0;owned\\a.zo'"},
    {"clear screen", "\x1b[2J", "$'\\033[2J'"},
    {"tab, CR, BS, FF, VT", "\t\r\b\f\v", "$'\\t\\r\\b\\f\\v'"},
    {"NUL inside", std::string("a\0b", 3), "$'a\\000b'"},
    {"DEL", "a\x7f", "$'a\\177'"},
    {"C1 CSI as UTF-8",
     "a\xc2\x9b"
     "31m",
     "$'a\\302\\23331m'"},
    {"C1 NEL and U+00A0 after it", "\xc2\x85\xc2\xa0", "$'\\302\\205\xc2\xa0'"},
    {"a lone C1 byte (not UTF-8)",
     "a\x9b"
     "2J",
     "$'a\\2332J'"},
    {"invalid UTF-8", "bad\xff\xfe\xc3", "$'bad\\377\\376\\303'"},
    {"overlong slash", "\xc0\xaf", "$'\\300\\257'"},
    {"surrogate half", "\xed\xa0\x80", "$'\\355\\240\\200'"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "$'\\364\\220\\200\\200'"},
    {"quote and backslash in a quoted name", "it's\\\n", "$'it\\'s\\\\\\n'"},
};

// GoogleTest finds this by overload and prints the row's label in place of the raw control bytes.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.what; }

class QuoteName : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteName, ShownAsTheTableSays) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(quote_name(c.name), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Names, QuoteName, ::testing::ValuesIn(quote_cases), testnames::ByWhat());

TEST(EscapeText, ControlsEscapedWithoutQuotesNewlinesKeptOnlyWhenAsked) {
  EXPECT_EQ(escape_text("Program: \x1b[31mRED\xc2\x9b"), "Program: \\033[31mRED\\302\\233");
  EXPECT_EQ(escape_text("two\nlines"), "two\\nlines");
  // Asking for newlines spares just those: the BEL after them is still escaped.
  EXPECT_EQ(escape_text("two\nlines\x07", true), "two\nlines\\a");
  EXPECT_EQ(escape_text("Имя: 'x'\\"), "Имя: 'x'\\");
}

}  // namespace
