// The stretches of valid commands that the vector scan passes over: which paths each system
// has, and on every stream of the table a prefix of whole valid commands that stops before
// the first fault and never takes the last byte.
#include "platform/command_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "offscreen/offscreen.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kSystem = RZ_SYSTEM;

// Whether Linux lists the processor flag, read apart from the compiler's own test.
bool cpu_flag(const std::string& flag) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("flags", 0) == 0)
      return (line + " ").find(" " + flag + " ") != std::string::npos;
  return false;
}

TEST(CommandScan, PathsOfThisSystem) {
  using command_scan::Path;
  struct Row {
    std::string_view system;
    bool sse2, avx2;
  } const rows[] = {
      // x86-64 Linux: SSE2 always, AVX2 where the processor has it.
      {"posix", true, cpu_flag("avx2")},
      {"win32", false, false},  // the walk checks every command
  };
  bool met = false;
  for (const Row& r : rows) {
    if (r.system != kSystem) continue;
    met = true;
    EXPECT_TRUE(command_scan::available(Path::scalar));
    EXPECT_EQ(command_scan::available(Path::sse2), r.sse2);
    EXPECT_EQ(command_scan::available(Path::avx2), r.avx2);
    EXPECT_EQ(command_scan::fastest(), r.avx2 ? Path::avx2 : r.sse2 ? Path::sse2 : Path::scalar);
    EXPECT_EQ(command_scan::in_use(), command_scan::fastest());
    const Path before = command_scan::in_use();
    EXPECT_EQ(command_scan::use(Path::avx2), r.avx2);
    EXPECT_EQ(command_scan::in_use(), r.avx2 ? Path::avx2 : before);
    EXPECT_TRUE(command_scan::use(before));
  }
  EXPECT_TRUE(met) << "no row for " << kSystem;
}

void put(Bytes& b, int w) {
  b.push_back(uint8_t(w & 0xFF));
  b.push_back(uint8_t((w >> 8) & 0xFF));
}

// `n` coordinate pairs, the first words now and then negative.
Bytes pairs(int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) {
    put(b, i % 5 == 0 ? -(1 + i % 32000) : 1 + (i * 37) % 32000);
    put(b, 1 + (i * 11) % 24001);
  }
  return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes words(std::initializer_list<int> ws) {
  Bytes b;
  for (int w : ws) put(b, w);
  return b;
}

struct Case {
  const char* what;
  Bytes stream;
  size_t most;       // the stretch ends here at the latest
  size_t least;      // and reaches at least this far
  unsigned colours;  // the colours it selects
};

TEST(CommandScan, StretchesEndBeforeWhatTheWalkMustSee) {
  Bytes text;  // 19 characters
  for (int i = 0; i < 19; ++i) text = text + words({-300 - 8 * i, -400}) + Bytes{uint8_t('A' + i)};
  const Case cases[] = {
      {"pairs only", pairs(400), 1599, 1200, 0},
      {"colours and pairs", words({32003}) + pairs(100) + words({32016}) + pairs(300), 1603, 1200,
       (1u << 2) | (1u << 15)},
      {"a word 0 after 40 pairs", pairs(40) + words({0, 5}) + pairs(200), 160, 0, 0},
      {"a colour as a second word", pairs(40) + words({7, 32001}) + pairs(200), 160, 0, 0},
      {"a colour above 15", pairs(50) + words({32017}) + pairs(200), 200, 0, 0},
      {"a first word below -32001", pairs(50) + words({-32002, 5}) + pairs(200), 200, 0, 0},
      {"a second word above 24001", pairs(50) + words({5, 24002}) + pairs(200), 200, 0, 0},
      {"characters after 45 pairs", pairs(45) + text + pairs(200), 1074, 900, 0},
      {"a code below 32 after 45 pairs", pairs(45) + words({-300, -400}) + Bytes{31} + pairs(200),
       180, 0, 0},
      {"a character below -32001",
       pairs(45) + text + words({-32002, -400}) + Bytes{'A'} + pairs(200), 275, 0, 0},
      {"an odd number of words before a colour",
       pairs(30) + words({9}) + words({32001}) + pairs(200), 120, 0, 0},
      {"shorter than a block", pairs(20), 0, 0, 0},
  };
  std::vector<command_scan::Path> paths;
  for (command_scan::Path p : {command_scan::Path::sse2, command_scan::Path::avx2})
    if (command_scan::available(p)) paths.push_back(p);
  const command_scan::Path before = command_scan::in_use();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (command_scan::Path p : paths) {
      SCOPED_TRACE(command_scan::name(p));
      ASSERT_TRUE(command_scan::use(p));
      const command_scan::Stretch s = command_scan::clean_stretch(c.stream.data(), c.stream.size());
      EXPECT_LE(s.bytes, c.most);
      EXPECT_GE(s.bytes, c.least);
      EXPECT_LT(s.bytes, c.stream.size());
      EXPECT_EQ(s.colours & ~c.colours, 0u);
      if (c.least > 0) {
        EXPECT_EQ(s.colours, c.colours);
      }
      // The stretch is whole valid commands, as many as the walk counts in it.
      ASSERT_TRUE(command_scan::use(command_scan::Path::scalar));
      const Bytes file =
          words({479}) + Bytes{0} + Bytes(c.stream.begin(), c.stream.begin() + s.bytes);
      const offscreen::Verdict v = offscreen::check(file);
      if (s.bytes > 0) {
        EXPECT_TRUE(v.valid) << v.text;
        EXPECT_EQ(v.commands, s.commands);
      } else {
        EXPECT_EQ(s.commands, 0);
      }
    }
    // The scalar path leaves every command to the walk.
    ASSERT_TRUE(command_scan::use(command_scan::Path::scalar));
    EXPECT_EQ(command_scan::clean_stretch(c.stream.data(), c.stream.size()).bytes, 0u);
  }
  command_scan::use(before);
}

}  // namespace
