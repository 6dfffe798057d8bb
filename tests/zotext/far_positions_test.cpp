// The places of errors in texts of more than 2^31 lines or of a line of more than 2^31
// characters: their line and column numbers are counted in 64 bits and come out whole. The
// texts are built of one block of memory mapped again and again, so they take little.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "repeated_text.h"
#include "zotext/zo_text.h"

namespace {

constexpr uint64_t kBlock = RepeatedText::kBlock;
constexpr uint64_t kPast31 = uint64_t(1) << 31;

struct FarCase {
  const char* what;
  std::string head;
  char filler;
  std::string tail;
  // The expected place, from the number of filler bytes.
  uint64_t (*line)(uint64_t fillers);
  uint64_t (*column)(uint64_t fillers);
};

TEST(ZoTextFar, ErrorsPastTwoToTheThirtyFirstKeepTheirPlace) {
#ifdef RZ_ADDRESS_CHECKED
  GTEST_SKIP() << "walks 2^31 lines byte by byte: left to the optimised builds, where the "
                  "integer-checked one catches a counter that would wrap";
#endif
  if (!RepeatedText::can_make())
    GTEST_SKIP() << "the long texts are mapped from a memory file, which only Linux makes here";
  const FarCase cases[] = {
      {"a line of more than 2^31 characters", "format new\nheight 479\ncolour", ' ', "16\n",
       [](uint64_t) -> uint64_t { return 3; },
       [](uint64_t spaces) { return 7 + spaces; }},  // "colour" then the spaces, then "16"
      {"more than 2^31 lines", "format new\nheight 479\n", '\n', "colour 16\n",
       [](uint64_t newlines) { return 3 + newlines; },  // each newline ends an empty line
       [](uint64_t) -> uint64_t { return 8; }},
  };
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.what);
    RepeatedText text;
    text.make(c.head, c.filler, c.tail, kPast31 + 2 * kBlock);
    if (HasFatalFailure()) return;
    ASSERT_GT(text.filler_count(), kPast31);
    std::vector<uint8_t> bytes;
    ZoTextError error;
    ASSERT_FALSE(zo_build_bytes(text.text(), bytes, error));
    EXPECT_NE(error.message.find("the colour index is 16"), std::string::npos) << error.message;
    EXPECT_EQ(error.line, c.line(text.filler_count()));
    EXPECT_EQ(error.column, c.column(text.filler_count()));
  }
}

}  // namespace
