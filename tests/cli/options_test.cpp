// The option reader: the forms it accepts, the faults it tells and in which words, "--"
// and the help.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
  const char* colour = nullptr;
  std::vector<const char*> operands;
  Refusal refusal;
  Option options[7] = {
      {"-q", "--quiet", opt::flag(&quiet)},
      {"-j", "--jobs", opt::number(&jobs, 1, 64), "wants a number, 1..64"},
      {nullptr, "--size", opt::pair(&w, &h, 'x', 1, 999, 4), "needs WxH", "wants WxH, 1..999"},
      {"-o", nullptr, opt::path(&out), "needs a file name"},
      {"-n", "--note", opt::text(&note), "needs a note"},
      {nullptr, "--format", opt::word(&format, kFormats), "needs png or svg", "wants png or svg"},
      {nullptr, "--colour", opt::nonempty(&colour), "needs a colour"},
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

TEST(Options, FormsPeopleType) {
  // Each row gives the same reading as the spaced-out form.
  struct Case {
    std::vector<std::string> words;
    bool quiet;
    int jobs, w, h;
    const char* out;
    const char* note;
  };
  const Case cases[] = {
      {{"--size=640x480", "f"}, false, 7, 640, 480, nullptr, nullptr},
      {{"--jobs=4", "f"}, false, 4, 1, 1, nullptr, nullptr},
      {{"-j4", "f"}, false, 4, 1, 1, nullptr, nullptr},
      {{"-qj4", "f"}, true, 4, 1, 1, nullptr, nullptr},
      {{"-qj", "4", "f"}, true, 4, 1, 1, nullptr, nullptr},
      {{"-qox.png", "f"}, true, 7, 1, 1, "x.png", nullptr},
      {{"-o-", "f"}, false, 7, 1, 1, "-", nullptr},
      {{"-qq", "f"}, true, 7, 1, 1, nullptr, nullptr},
      // A value in the word itself is all of the rest, '=' and all; an empty text stays one.
      {{"--note=a=b", "f"}, false, 7, 1, 1, nullptr, "a=b"},
      {{"--note=", "f"}, false, 7, 1, 1, nullptr, ""},
      {{"-n-q", "f"}, false, 7, 1, 1, nullptr, "-q"},
      {{"-jq", "f"}, false, 7, 1, 1, nullptr, nullptr},  // refused below: "q" is no number
  };
  for (const Case& c : cases) {
    Reader r;
    const Reading got = r.read({}, c.words);
    if (c.words[0] == "-jq") {
      EXPECT_EQ(got, Reading::refused);
      EXPECT_EQ(r.refusal.text, "-j wants a number, 1..64: 'q'");
      continue;
    }
    ASSERT_EQ(got, Reading::go_on) << c.words[0] << ": " << r.refusal.text;
    EXPECT_EQ(r.quiet, c.quiet) << c.words[0];
    EXPECT_EQ(r.jobs, c.jobs) << c.words[0];
    EXPECT_EQ(r.w, c.w) << c.words[0];
    EXPECT_EQ(r.h, c.h) << c.words[0];
    EXPECT_STREQ(r.out, c.out) << c.words[0];
    EXPECT_STREQ(r.note, c.note) << c.words[0];
    ASSERT_EQ(r.operands.size(), 1u) << c.words[0];
    EXPECT_STREQ(r.operands[0], "f");
  }
}

// File names, operands and options alike, come in the one form of paths (on Windows '/' for
// each backslash); a text that is no file name stays as it was given.
TEST(Options, FileNamesInTheOneFormOfPaths) {
  constexpr bool kWindows = std::string_view(RZ_SYSTEM) == "win32";
  Reader r;
  ASSERT_EQ(r.read({}, {"C:\\pics\\a.zo", "-o", "out\\x.png", "--note=n\\1", "--colour", "c\\2",
                        "-oy\\z.png"}),
            Reading::go_on)
      << r.refusal.text;
  ASSERT_EQ(r.operands.size(), 1u);
  EXPECT_STREQ(r.operands[0], kWindows ? "C:/pics/a.zo" : "C:\\pics\\a.zo");
  EXPECT_STREQ(r.out, kWindows ? "y/z.png" : "y\\z.png");  // the last -o, bundled
  EXPECT_STREQ(r.note, kWindows ? "n/1" : "n\\1");
  EXPECT_STREQ(r.colour, "c\\2");
}

TEST(Options, Refusals) {
  struct Case {
    std::vector<std::string> words;
    const char* text;  // empty: no fault
  };
  const Case cases[] = {
      // An option is named as written, a refused value quoted after a colon.
      {{"f", "-x"}, "unknown option '-x'"},
      {{"f", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"f", "--frobnicate=1"}, "unknown option '--frobnicate'"},
      {{"f", "-frobnicate"}, "unknown option '-frobnicate'"},  // no letter of it is known
      {{"f", "-qx"}, "unknown option '-x'"},                   // the letter not understood
      {{"f", "--jobs"}, "--jobs wants a number, 1..64"},
      {{"f", "--jobs", "0"}, "--jobs wants a number, 1..64: '0'"},
      {{"f", "--jobs=0"}, "--jobs wants a number, 1..64: '0'"},
      {{"f", "--jobs="}, "--jobs wants a number, 1..64: ''"},
      {{"f", "-j", "65"}, "-j wants a number, 1..64: '65'"},
      {{"f", "-j65"}, "-j wants a number, 1..64: '65'"},
      {{"f", "-j", "4x"}, "-j wants a number, 1..64: '4x'"},
      {{"f", "-j", "-4"}, "-j wants a number, 1..64: '-4'"},
      {{"f", "-qj"}, "-j wants a number, 1..64"},
      {{"f", "-o"}, "-o needs a file name"},
      {{"f", "-o", ""}, "-o needs a file name"},
      {{"f", "--size", "1x"}, "--size wants WxH, 1..999: '1x'"},
      {{"f", "--size", "00001x1"}, "--size wants WxH, 1..999: '00001x1'"},
      {{"f", "--size", "1x2x3"}, "--size wants WxH, 1..999: '1x2x3'"},
      {{"f", "--size=0x1"}, "--size wants WxH, 1..999: '0x1'"},
      {{"f", "--format", "gif"}, "--format wants png or svg: 'gif'"},
      {{"f", "--format"}, "--format needs png or svg"},
      {{"f", "--quiet=yes"}, "--quiet takes no value: 'yes'"},
      {{"f", "--help=1"}, "--help takes no value: '1'"},
      {{}, "no file named"},
      {{"--", "-q"}, ""},  // no fault: "-q" is a file
      // The first fault in the order of the words is told, and nothing after it is read.
      {{"-x", "-j", "0"}, "unknown option '-x'"},
      {{"-j", "0", "-x"}, "-j wants a number, 1..64: '0'"},
      {{"-x", "-h"}, "unknown option '-x'"},
  };
  for (const Case& c : cases) {
    Reader r;
    const Reading got = r.read({}, c.words);
    const std::string what = c.words.empty() ? "(none)" : c.words.back();
    if (!*c.text) {
      EXPECT_EQ(got, Reading::go_on) << what;
      continue;
    }
    ASSERT_EQ(got, Reading::refused) << what;
    EXPECT_EQ(r.refusal.text, c.text) << what;
  }
}

TEST(Options, Share) {
  struct Case {
    const char* value;
    bool ok;
    int k, n;
  };
  const Case cases[] = {
      {"1/1", true, 1, 1},  {"3/4", true, 3, 4},  {"4/4", true, 4, 4},
      {"5/4", false, 0, 0}, {"0/4", false, 0, 0}, {"1/0", false, 0, 0},
      {"1/", false, 0, 0},  {"1-4", false, 0, 0}, {"1/1001", false, 0, 0},
  };
  for (const Case& c : cases) {
    int k = 0, n = 0;
    const Option rows[] = {{nullptr, "--shard", opt::share(&k, &n, 1000), "needs K/N"}};
    std::string word = std::string("--shard=") + c.value;
    char* argv[] = {word.data()};
    std::vector<const char*> operands;
    Refusal refusal;
    const Reading got =
        read_options({.name = "demo", .options = rows, .fewest = 0}, 1, argv, operands, refusal);
    EXPECT_EQ(got == Reading::go_on, c.ok) << c.value;
    EXPECT_EQ(k, c.k) << c.value;
    EXPECT_EQ(n, c.n) << c.value;
  }
}

TEST(Options, Operands) {
  struct Case {
    size_t fewest, most;
    std::vector<std::string> words;
    const char* text;  // empty: accepted
  };
  const Case cases[] = {
      {2, 2, {"a", "b"}, ""},
      {2, 2, {"a"}, "give two"},
      {2, 2, {"a", "b", "c"}, "only two: 'c'"},
      {0, 0, {"a"}, "unknown option 'a'"},  // none taken: an operand is unknown
      {0, 0, {}, ""},
  };
  for (const Case& c : cases) {
    Reader r;
    const Reading got = r.read(
        {.fewest = c.fewest, .most = c.most, .none = "give two", .extra = "only two"}, c.words);
    EXPECT_EQ(got, *c.text ? Reading::refused : Reading::go_on) << c.text;
    if (*c.text) {
      EXPECT_EQ(r.refusal.text, c.text);
    }
  }
}

TEST(Options, DoubleDash) {
  // "--" ends the options in every command: what follows are operands, even another "--".
  Reader r;
  ASSERT_EQ(r.read({}, {"-q", "--", "-j", "--", "-h"}), Reading::go_on);
  EXPECT_TRUE(r.quiet);
  ASSERT_EQ(r.operands.size(), 3u);
  EXPECT_STREQ(r.operands[0], "-j");
  EXPECT_STREQ(r.operands[1], "--");
  EXPECT_STREQ(r.operands[2], "-h");
  // An option's value may be "--" itself; the next "--" ends the options.
  Reader v;
  ASSERT_EQ(v.read({}, {"-o", "--", "--", "-star.zo"}), Reading::go_on);
  EXPECT_STREQ(v.out, "--");
  ASSERT_EQ(v.operands.size(), 1u);
  EXPECT_STREQ(v.operands[0], "-star.zo");
}

TEST(Options, Help) {
  // The help alone, as the only argument; among other words it is a fault, told in one
  // line, so that a run asked to write never ends in the help as if it had written.
  for (const char* h : {"-h", "--help", "-help"}) {
    Reader r;
    EXPECT_EQ(r.read({}, {h}), Reading::help) << h;
  }
  struct Case {
    std::vector<std::string> words;
    const char* text;
  };
  const Case among[] = {
      {{"-qh"}, "-h shows the help only when given alone (rorezivi-cli demo --help)"},
      {{"-hq"}, "-h shows the help only when given alone (rorezivi-cli demo --help)"},
      {{"f", "-h"}, "-h shows the help only when given alone (rorezivi-cli demo --help)"},
      {{"f", "-help"}, "-h shows the help only when given alone (rorezivi-cli demo --help)"},
      {{"-q", "f", "--help", "-x"},
       "--help shows the help only when given alone (rorezivi-cli demo --help)"},
  };
  for (const Case& c : among) {
    Reader r;
    EXPECT_EQ(r.read({.fewest = 3}, c.words), Reading::refused) << c.words[0];
    EXPECT_EQ(r.refusal.text, c.text) << c.words[0];
    EXPECT_TRUE(r.refusal.one_line) << c.words[0];
  }
  // Where the command has -H, other tools' height is named.
  int height = 0;
  const Option rows[] = {{"-H", "--height", opt::number(&height, 1, 99), "needs a number"}};
  std::vector<const char*> operands;
  Refusal refusal;
  char f[] = "f", dash_h[] = "-h", six[] = "600";
  char* argv[] = {f, dash_h, six};
  EXPECT_EQ(read_options({.name = "demo", .options = rows}, 3, argv, operands, refusal),
            Reading::refused);
  EXPECT_EQ(refusal.text,
            "-h shows the help only when given alone (rorezivi-cli demo --help); did you mean "
            "-H (height)?");
  // A value that is the word of the help is a value.
  Reader v;
  EXPECT_EQ(v.read({}, {"-oh", "f"}), Reading::go_on);
  EXPECT_STREQ(v.out, "h");
}

TEST(Options, Required) {
  const char* out = nullptr;
  const Option rows[] = {{"-o", nullptr, opt::path(&out), nullptr, nullptr, "-o OUT is needed"}};
  const Command c{.name = "demo", .options = rows, .fewest = 0, .most = 0};
  struct Case {
    std::vector<std::string> words;
    const char* text;  // empty: accepted
  };
  const Case cases[] = {
      {{"-o", "x"}, ""},
      {{"-ox"}, ""},
      {{}, "-o OUT is needed"},
      // An option without `needs`: its missing or empty value makes it an unexpected word.
      {{"-o"}, "unknown option '-o'"},
      {{"-o", ""}, "unknown option '-o'"},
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
  }
}

void demo_usage(FILE* out) { std::fputs("usage: demo\n", out); }

TEST(Options, ToldOnStandardError) {
  // One form for every fault: the tool's and the command's names, the fault, the hint.
  struct Case {
    std::vector<std::string> words;
    const char* told;
  };
  const Case cases[] = {
      {{"-x"}, "rorezivi-cli demo: unknown option '-x'\nTry 'rorezivi-cli demo --help'.\n"},
      {{"f", "-o"}, "rorezivi-cli demo: -o needs a file name\nTry 'rorezivi-cli demo --help'.\n"},
      {{}, "rorezivi-cli demo: no file named\nTry 'rorezivi-cli demo --help'.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    std::vector<const char*> operands;
    const char* out = nullptr;
    const Option rows[] = {{"-o", nullptr, opt::path(&out), "needs a file name"}};
    const Command command{.name = "demo", .options = rows, .usage = demo_usage};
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
