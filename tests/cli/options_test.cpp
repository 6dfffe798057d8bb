// The option reader: the forms it accepts, the faults it tells and in which words, "--"
// and the help.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"

namespace {

const char* const kFormats[] = {"png", "svg", nullptr};

// A command with a row of every kind; the rows fill `got`.
struct Reader {
  bool quiet = false;
  int jobs = 7, w = 1, h = 1;
  const char* out = nullptr;
  const char* note = nullptr;
  const char* format = nullptr;
  std::vector<const char*> operands;
  Refusal refusal;
  Option options[6] = {
      {"-q", "--quiet", opt::flag(&quiet)},
      {"-j", "--jobs", opt::number(&jobs, 1, 64), "wants a number, 1..64"},
      {nullptr, "--size", opt::pair(&w, &h, 'x', 1, 999, 4), "needs WxH", "wants WxH, 1..999"},
      {"-o", nullptr, opt::path(&out), "needs a file name"},
      {"-n", "--note", opt::text(&note), "needs a note"},
      {nullptr, "--format", opt::word(&format, kFormats), "needs png or svg", "wants png or svg"},
  };

  std::vector<std::string> words;  // the arguments, kept as long as what points into them

  Reading read(Command c, std::vector<std::string> given) {
    c.name = "demo";
    c.options = options;
    words = std::move(given);
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    return read_options(c, int(argv.size()), argv.data(), operands, refusal);
  }
};

TEST(Options, AcceptedForms) {
  Reader r;
  ASSERT_EQ(r.read({}, {"a", "-q", "--jobs", "012", "--size", "640x480", "-", "-o", "x.png", "-n",
                        "", "--format", "svg", "", "-j", "3"}),
            Reading::go_on)
      << r.refusal.text;
  EXPECT_TRUE(r.quiet);
  EXPECT_EQ(r.jobs, 3);  // the last one given
  EXPECT_EQ(r.w, 640);
  EXPECT_EQ(r.h, 480);
  EXPECT_STREQ(r.out, "x.png");
  EXPECT_STREQ(r.note, "");  // a text may be empty, a path may not
  EXPECT_STREQ(r.format, "svg");
  // "-" and "" are operands, in their order.
  ASSERT_EQ(r.operands.size(), 3u);
  EXPECT_STREQ(r.operands[0], "a");
  EXPECT_STREQ(r.operands[1], "-");
  EXPECT_STREQ(r.operands[2], "");

  // An option's value is the next word, whatever it is.
  Reader v;
  ASSERT_EQ(v.read({}, {"-o", "--help", "-n", "--", "-n", "-q", "f"}), Reading::go_on);
  EXPECT_STREQ(v.out, "--help");
  EXPECT_STREQ(v.note, "-q");
  EXPECT_FALSE(v.quiet);
  // Options left out keep their targets.
  Reader none;
  ASSERT_EQ(none.read({}, {"f"}), Reading::go_on);
  EXPECT_EQ(none.jobs, 7);
  EXPECT_EQ(none.out, nullptr);
}

TEST(Options, Refusals) {
  struct Case {
    Voice voice;
    std::vector<std::string> words;
    const char* text;
    bool usage;  // the usage text follows
  };
  const Case cases[] = {
      // The usage voice names an option as written and quotes no value.
      {Voice::usage, {"f", "-x"}, "unknown option '-x'", true},
      {Voice::usage, {"f", "--jobs"}, "--jobs wants a number, 1..64", false},
      {Voice::usage, {"f", "--jobs", "0"}, "--jobs wants a number, 1..64", false},
      {Voice::usage, {"f", "-j", "65"}, "-j wants a number, 1..64", false},
      {Voice::usage, {"f", "-j", "4x"}, "-j wants a number, 1..64", false},
      {Voice::usage, {"f", "-j", "-4"}, "-j wants a number, 1..64", false},
      {Voice::usage, {"f", "-o"}, "-o needs a file name", false},
      {Voice::usage, {"f", "-o", ""}, "-o needs a file name", false},
      {Voice::usage, {"f", "--size", "1x"}, "--size wants WxH, 1..999", false},
      {Voice::usage, {"f", "--size", "00001x1"}, "--size wants WxH, 1..999", false},
      {Voice::usage, {"f", "--size", "1x2x3"}, "--size wants WxH, 1..999", false},
      {Voice::usage, {"f", "--format", "gif"}, "--format wants png or svg", false},
      {Voice::usage, {"f", "--format"}, "--format needs png or svg", false},
      {Voice::usage, {}, "no file named", true},
      {Voice::usage, {"--", "-q"}, "", false},  // no fault: "-q" is a file
      // The other voice names an option by its first name and quotes the value.
      {Voice::try_help, {"f", "-x"}, "unknown option: '-x'", false},
      {Voice::try_help, {"f", "--jobs"}, "-j wants a number, 1..64", false},
      {Voice::try_help, {"f", "--jobs", "0"}, "-j wants a number, 1..64: '0'", false},
      {Voice::try_help, {"f", "--size", "0x1"}, "--size wants WxH, 1..999: '0x1'", false},
      {Voice::try_help, {"f", "-o", ""}, "-o needs a file name", false},
      {Voice::try_help, {}, "no file named", false},
      // The first fault in the order of the words is told, and nothing after it is read.
      {Voice::usage, {"-x", "-j", "0"}, "unknown option '-x'", true},
      {Voice::usage, {"-j", "0", "-x"}, "-j wants a number, 1..64", false},
      {Voice::usage, {"-x", "-h"}, "unknown option '-x'", true},
  };
  for (const Case& c : cases) {
    Reader r;
    const Reading got = r.read({.voice = c.voice}, c.words);
    const std::string what = c.words.empty() ? "(none)" : c.words.back();
    if (!*c.text) {
      EXPECT_EQ(got, Reading::go_on) << what;
      continue;
    }
    ASSERT_EQ(got, Reading::refused) << what;
    EXPECT_EQ(r.refusal.text, c.text) << what;
    EXPECT_EQ(r.refusal.usage, c.usage) << what;
  }
}

TEST(Options, Operands) {
  struct Case {
    size_t fewest, most;
    std::vector<std::string> words;
    Voice voice;
    const char* text;  // empty: accepted
  };
  const Case cases[] = {
      {2, 2, {"a", "b"}, Voice::usage, ""},
      {2, 2, {"a"}, Voice::usage, "give two"},
      {2, 2, {"a", "b", "c"}, Voice::usage, "only two"},
      {2, 2, {"a", "b", "c"}, Voice::try_help, "only two: 'c'"},
      {0, 0, {"a"}, Voice::usage, "unknown option 'a'"},  // none taken: an operand is unknown
      {0, 0, {}, Voice::usage, ""},
  };
  for (const Case& c : cases) {
    Reader r;
    const Reading got = r.read({.voice = c.voice,
                                .fewest = c.fewest,
                                .most = c.most,
                                .none = "give two",
                                .extra = "only two"},
                               c.words);
    EXPECT_EQ(got, *c.text ? Reading::refused : Reading::go_on) << c.text;
    if (*c.text) {
      EXPECT_EQ(r.refusal.text, c.text);
    }
  }
}

TEST(Options, DoubleDash) {
  // "--" ends the options: what follows are operands, even another "--".
  Reader r;
  ASSERT_EQ(r.read({}, {"-q", "--", "-j", "--", "-h"}), Reading::go_on);
  EXPECT_TRUE(r.quiet);
  ASSERT_EQ(r.operands.size(), 3u);
  EXPECT_STREQ(r.operands[0], "-j");
  EXPECT_STREQ(r.operands[1], "--");
  EXPECT_STREQ(r.operands[2], "-h");
  // A command without it takes "--" for an unknown option.
  Reader d;
  ASSERT_EQ(d.read({.voice = Voice::try_help, .double_dash = false}, {"--", "f"}),
            Reading::refused);
  EXPECT_EQ(d.refusal.text, "unknown option: '--'");
}

TEST(Options, Help) {
  for (const char* h : {"-h", "--help"}) {
    Reader r;
    EXPECT_EQ(r.read({}, {h}), Reading::help) << h;
    Reader late;  // after other options and operands, and with none required given
    EXPECT_EQ(late.read({.fewest = 3}, {"-q", "f", h, "-x"}), Reading::help) << h;
  }
}

TEST(Options, Required) {
  const char* out = nullptr;
  const Option rows[] = {{"-o", nullptr, opt::path(&out), nullptr, nullptr, "-o OUT is needed"}};
  const Command c{.name = "demo", .options = rows, .fewest = 0, .most = 0};
  struct Case {
    std::vector<std::string> words;
    const char* text;  // empty: accepted
    bool usage;
  };
  const Case cases[] = {
      {{"-o", "x"}, "", false},
      {{}, "-o OUT is needed", true},
      // An option without `needs`: its missing or empty value makes it an unexpected word.
      {{"-o"}, "unknown option '-o'", true},
      {{"-o", ""}, "unknown option '-o'", true},
  };
  for (const Case& k : cases) {
    std::vector<std::string> words = k.words;
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    std::vector<const char*> operands;
    Refusal refusal;
    const Reading got = read_options(c, int(argv.size()), argv.data(), operands, refusal);
    EXPECT_EQ(got, *k.text ? Reading::refused : Reading::go_on) << k.text;
    EXPECT_EQ(refusal.text, k.text);
    EXPECT_EQ(refusal.usage, k.usage) << k.text;
  }
}

void demo_usage(FILE* out) { std::fputs("usage: demo\n", out); }

TEST(Options, ToldOnStandardError) {
  struct Case {
    Voice voice;
    std::vector<std::string> words;
    const char* told;
  };
  const Case cases[] = {
      {Voice::usage, {"-x"}, "rorezivi-cli demo: unknown option '-x'\nusage: demo\n"},
      {Voice::usage, {"f", "-o"}, "rorezivi-cli demo: -o needs a file name\n"},
      {Voice::try_help,
       {"-x"},
       "rorezivi-cli demo: unknown option: '-x'\nTry 'rorezivi-cli demo --help'.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    std::vector<const char*> operands;
    const char* out = nullptr;
    const Option rows[] = {{"-o", nullptr, opt::path(&out), "needs a file name"}};
    const Command command{.name = "demo", .options = rows, .usage = demo_usage, .voice = c.voice};
    testing::internal::CaptureStderr();
    const int status = read_arguments(command, int(argv.size()), argv.data(), operands);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    EXPECT_EQ(status, kExitUsage);
  }
  // The help goes to standard output, and the reading ends well.
  std::string h = "--help";
  char* argv[] = {h.data()};
  std::vector<const char*> operands;
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_arguments({.name = "demo", .usage = demo_usage}, 1, argv, operands), kExitOk);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: demo\n");
}

TEST(Options, Decimal) {
  struct Case {
    const char* text;
    int lo, hi, longest;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"1", 1, 1024, 0, true, 1},
      {"1024", 1, 1024, 0, true, 1024},
      {"0000000000001", 1, 1024, 0, true, 1},  // any length when none is set
      {"0000001", 1, 200, 6, false, 0},        // one character too many
      {"000001", 1, 200, 6, true, 1},
      {"1025", 1, 1024, 0, false, 0},
      {"0", 1, 1024, 0, false, 0},
      {"", 0, 10, 0, false, 0},
      {"+1", 0, 10, 0, false, 0},
      {" 1", 0, 10, 0, false, 0},
      {"99999999999999999999", 0, 2147483647, 0, false, 0},  // no overflow into range
      {"2147483647", 0, 2147483647, 0, true, 2147483647},
  };
  for (const Case& c : cases) {
    int v = -1;
    const char* end = c.text + std::char_traits<char>::length(c.text);
    EXPECT_EQ(read_decimal(c.text, end, c.lo, c.hi, c.longest, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -1) << c.text;
  }
}

}  // namespace
