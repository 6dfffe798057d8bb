// The texts of the record of what a desktop back end showed: one line each, whatever line
// ends the text had on its system.
#include "platform/user/record_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OneLineCase {
  const char* what;
  std::string text;
  std::string line;
};

const OneLineCase one_line_cases[] = {
    {"a plain text stays", "Open picture", "Open picture"},
    {"an empty text", "", ""},
    {"a line break is written as \\n", "first\nsecond", "first\\nsecond"},
    {"a tab is written as \\t", "&Open...\tCtrl+O", "&Open...\\tCtrl+O"},
    {"the CR of a CR LF is left out", "first\r\nsecond\r\n", "first\\nsecond\\n"},
    {"a lone CR is left out", "a\rb", "ab"},
    {"a backslash stays as it is", "C:\\n.zo", "C:\\n.zo"},
    {"UTF-8 stays as it is", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
};

TEST(RecordLog, OneLine) {
  for (const OneLineCase& c : one_line_cases) EXPECT_EQ(win::one_line(c.text), c.line) << c.what;
}

}  // namespace
