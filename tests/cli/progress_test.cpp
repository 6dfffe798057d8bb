// The texts of a run over many files: the progress line and the summary line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/options.h"
#include "cli/progress_line.h"

namespace {

// Checks the texts a run over many files prints, comparing them as whole strings, and the reading
// of its worker count. Progress text and summary text are built from plain numbers, so no run and
// no clock is needed. The silent case needs a real stream, and the worker count goes through
// read_options with the shared option row.
TEST(ProgressLine, Text) {
  struct Case {
    size_t done, total;
    double rate;
    const char* text;
  };
  // The time left is the files still to do over the rate, rounded rather than cut: 3766 / 812.4 is
  // about 4.6 s, shown as 0:05, and 39999 / 10 is 3999.9 s, shown as 1:06:40.
  const Case cases[] = {
      {0, 5000, 0, "0/5000 files"},  // no rate known yet
      {1234, 5000, 812.4, "1234/5000 files  812/s  0:05 left"},
      {10, 5000, 2.5, "10/5000 files  2.5/s  33:16 left"},  // slow: one decimal
      {1, 40000, 10, "1/40000 files  10/s  1:06:40 left"},  // over an hour
      {5000, 5000, 300, "5000/5000 files  300/s"},          // done: no time left
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine::text(c.done, c.total, c.rate), c.text);
}

TEST(ProgressLine, NothingWhenNotATerminal) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The inner block destroys the line before the position is read, so anything written at its
    // end would be caught as well.
    ProgressLine line(3, f);
    EXPECT_FALSE(line.shown());
    line.step();
    line.step();
    line.step();
  }
  EXPECT_EQ(std::ftell(f), 0L);
  std::fclose(f);
}

TEST(SummaryLine, Text) {
  struct Case {
    BatchCounts n;
    const char* text;
  };
  // The noun follows its own count: one invalid file is "1 not a valid ZO picture", while none or
  // two take the plural.
  const Case cases[] = {
      {{.files = 5, .done = 3, .invalid = 1, .unreadable = 1},
       "5 files: 3 rendered, 1 not a valid ZO picture, 1 could not be read"},
      {{.files = 1, .done = 1}, "1 file: 1 rendered, 0 not valid ZO pictures, 0 could not be read"},
      {{.files = 9, .done = 5, .invalid = 2, .unwritable = 1, .lost = 1},
       "9 files: 5 rendered, 2 not valid ZO pictures, 0 could not be read, 1 could not be "
       "written, 1 lost with a worker process"},
      // Outputs left as they were, and salvage's ends, only when there are any.
      {{.files = 4, .done = 1, .up_to_date = 3},
       "4 files: 1 rendered, 3 up to date, 0 not valid ZO pictures, 0 could not be read"},
      {{.files = 4, .done = 1, .rescued = 2, .nothing_kept = 1},
       "4 files: 1 rendered, 2 rescued, 1 with nothing to keep, 0 not valid ZO pictures, 0 "
       "could not be read"},
  };
  for (const Case& c : cases) EXPECT_EQ(summary_text(c.n, "rendered"), c.text);
}

TEST(Workers, ParseValue) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Both ends of the range 1..1024 are tried with their outer neighbours; the last value is too
  // large for an int and has to be refused, not wrapped.
  const Case cases[] = {{"1", true, 1},   {"16", true, 16},   {"1024", true, 1024},
                        {"0", false, 0},  {"1025", false, 0}, {"", false, 0},
                        {"4x", false, 0}, {"-2", false, 0},   {"99999999999", false, 0}};
  for (const Case& c : cases) {
    int v = -1;
    // "-j VALUE" read by the row that check, info and render share.
    const Option options[] = {jobs_option(&v)};
    std::string j = "-j", value = c.text;
    char* argv[] = {j.data(), value.data()};
    std::vector<const char*> operands;
    Refusal refusal;
    // With fewest left at its default, a good value would still be refused, since no file is named
    // here.
    const Reading got = read_options({.name = "check", .options = options, .fewest = 0}, 2, argv,
                                     operands, refusal);
    EXPECT_EQ(got == Reading::go_on, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
