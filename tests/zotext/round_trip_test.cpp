// Dump and build over whole files: every sample and thousands of generated pictures come
// back byte for byte; damaged ones dump up to their fault and are rescued into valid
// pictures that keep what came before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "zotext/zo_faults.h"
#include "zotext/zo_rescue.h"
#include "zotext/zo_text.h"
#include "zowrite.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> samples() {
  std::vector<std::filesystem::path> found;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(RZ_SOURCE_DIR) + "/examples"))
    if (e.path().extension() == ".zo") found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

// dump, then build: the same bytes again.
void expect_round_trip(const Bytes& b) {
  offscreen::Verdict v = offscreen::check(b);
  ASSERT_TRUE(v.valid) << v.text;
  std::string text = zo_dump_text(b, v);
  Bytes again;
  ZoTextError error;
  ASSERT_TRUE(zo_build_bytes(text, again, error))
      << error.line << ":" << error.column << ": " << error.message;
  ASSERT_EQ(again, b);
}

// The text without its last line, the fault line of a dump of a damaged file.
std::string without_fault_line(const std::string& text) {
  size_t last = text.rfind("\nfault at offset ");
  EXPECT_NE(last, std::string::npos) << text;
  return text.substr(0, last + 1);
}

// A random valid picture: either header form, random names and every command kind with
// values anywhere in their ranges, the boundaries often.
Bytes random_picture(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coord = [&](int hi) {
    int r = pick(0, 9);
    return r == 0 ? 0 : r == 1 ? hi : pick(0, hi);
  };
  const int heights[] = {zo::kCga, zo::kEga, zo::kVga};
  auto name = [&](int longest) {
    std::string s(size_t(pick(0, longest)), ' ');
    for (char& c : s) c = char(pick(1, 255));
    return s;
  };
  zo::Writer w = pick(0, 1)
                     ? zo::Writer::old_format(heights[pick(0, 2)], pick(0, 2))
                     : zo::Writer::new_format(heights[pick(0, 2)], pick(0, 2), name(9), name(63));
  int commands = pick(w.size() == 3 ? 1 : 0, 60);
  for (int i = 0; i < commands; ++i) {
    switch (pick(0, 4)) {
      case 0: w.colour(pick(0, 15)); break;
      case 1: w.move(coord(32000), coord(24000)); break;
      case 2: w.draw(coord(31999), coord(24000)); break;
      case 3: w.draw_up(coord(31999), coord(24000)); break;
      default: w.character(coord(32000), coord(24000), pick(32, 255)); break;
    }
  }
  return w.bytes();
}

// Damage of the kinds files suffer: a byte changed, the file cut, a byte added or removed.
Bytes damaged(Bytes b, std::mt19937& rng) {
  auto pick = [&](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  switch (pick(0, 3)) {
    case 0: b[pick(0, b.size() - 1)] = uint8_t(pick(0, 255)); break;
    case 1: b.resize(pick(0, b.size())); break;
    case 2: b.insert(b.begin() + long(pick(0, b.size())), uint8_t(pick(0, 255))); break;
    default: b.erase(b.begin() + long(pick(0, b.size() - 1))); break;
  }
  return b;
}

TEST(ZoRoundTrip, EverySampleComesBackByteForByte) {
  auto files = samples();
  ASSERT_GE(files.size(), 6u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    expect_round_trip(read_file(path));
  }
}

TEST(ZoRoundTrip, GeneratedPicturesComeBackByteForByte) {
  std::mt19937 rng(20261223);
  for (int i = 0; i < 3000; ++i) {
    Bytes b = random_picture(rng);
    SCOPED_TRACE("picture " + std::to_string(i));
    expect_round_trip(b);
    if (HasFatalFailure()) return;
  }
}

// What a rescue must be for any damaged file: valid; a plain prefix of the input when the
// header was sound; and, then, the same bytes that the dump before the fault builds.
void expect_sound_rescue(const Bytes& input) {
  offscreen::Verdict v = offscreen::check(input);
  ZoRescue r = zo_rescue(input);
  offscreen::Verdict out = offscreen::check(r.bytes);
  ASSERT_TRUE(out.valid) << out.text;
  EXPECT_EQ(out.commands, r.commands);
  EXPECT_LE(r.kept, input.size());
  EXPECT_LE(r.kept, r.bytes.size());
  EXPECT_LE(r.changed, r.kept);
  if (v.valid) {
    EXPECT_EQ(r.bytes, input);
    EXPECT_TRUE(r.repairs.empty());
    return;
  }
  EXPECT_TRUE(r.original.text == v.text);
  std::string text = zo_dump_text(input, v);
  EXPECT_NE(text.find("fault at offset " + std::to_string(v.offset) + ": " + v.text),
            std::string::npos);
  if (!zo_stream_fault(v.fault)) {
    EXPECT_FALSE(r.repairs.empty());
    return;
  }
  bool header_only_old = v.command == 3 && (input[0] | input[1]) != 0;
  if (header_only_old) {
    // An old header without commands cannot stand alone; it becomes the new form.
    EXPECT_EQ(r.bytes.size(), 7u);
    EXPECT_EQ(r.bytes[2], input[0]);
    EXPECT_EQ(r.bytes[3], input[1]);
    EXPECT_EQ(r.bytes[4], input[2]);
    return;
  }
  EXPECT_TRUE(r.repairs.empty());
  ASSERT_EQ(r.bytes.size(), v.command);
  EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), input.begin()));
  EXPECT_EQ(r.kept, v.command);
  Bytes built;
  ZoTextError error;
  ASSERT_TRUE(zo_build_bytes(without_fault_line(text), built, error)) << error.message;
  EXPECT_EQ(built, r.bytes);
}

TEST(ZoRoundTrip, DamagedPicturesDumpToTheirFaultAndAreRescued) {
  std::mt19937 rng(1406);
  int invalid = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes b = damaged(random_picture(rng), rng);
    if (!offscreen::check(b).valid) ++invalid;
    SCOPED_TRACE("damaged picture " + std::to_string(i));
    expect_sound_rescue(b);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(invalid, 1000);  // the damage mostly does make files invalid
}

TEST(ZoRescue, ArbitraryBytesAreRescuedIntoValidPictures) {
  std::mt19937 rng(77);
  for (int i = 0; i < 3000; ++i) {
    Bytes b(std::uniform_int_distribution<size_t>(0, 40)(rng));
    for (auto& x : b) x = uint8_t(rng());
    if (b.size() >= 2 && rng() % 2) b[0] = b[1] = 0;  // the new form as often as not
    SCOPED_TRACE("bytes " + std::to_string(i));
    expect_sound_rescue(b);
    if (HasFatalFailure()) return;
  }
}

// The offsets at which the commands of a valid file begin, and its end: from the dump's
// offset comments, the form in which a person reads them.
std::vector<size_t> command_bounds(const Bytes& b) {
  offscreen::Verdict v = offscreen::check(b);
  std::string text = zo_dump_text(b, v);
  std::vector<size_t> bounds;
  size_t at = 0;
  while ((at = text.find('\n', at)) != std::string::npos && at + 1 < text.size()) {
    ++at;
    std::string line = text.substr(at, text.find('\n', at) - at);
    bool command = line.rfind("colour ", 0) == 0 || line.rfind("move ", 0) == 0 ||
                   line.rfind("draw ", 0) == 0 || line.rfind("char ", 0) == 0;
    if (command) bounds.push_back(std::stoul(line.substr(line.rfind("# ") + 2)));
  }
  bounds.push_back(b.size());
  return bounds;
}

TEST(ZoRescue, ASampleCutAtEveryOffset) {
  for (const char* name : {"vga_showcase.zo", "vga_charset.zo"}) {
    Bytes whole = read_file(std::string(RZ_SOURCE_DIR) + "/examples/" + name);
    offscreen::Verdict v = offscreen::check(whole);
    ASSERT_TRUE(v.valid);
    std::vector<size_t> bounds = command_bounds(whole);
    ASSERT_EQ(bounds.size(), size_t(v.commands) + 1);
    ASSERT_EQ(bounds.front(), v.stream_start);
    for (size_t n = 0; n <= whole.size(); ++n) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(n));
      Bytes cut(whole.begin(), whole.begin() + long(n));
      ZoRescue r = zo_rescue(cut);
      offscreen::Verdict out = offscreen::check(r.bytes);
      ASSERT_TRUE(out.valid) << out.text;
      if (n < v.stream_start) {
        // Only the header is there, in part: its height and character set survive where
        // the cut left them.
        EXPECT_EQ(r.commands, 0);
        if (whole[0] == 0 && n >= 5) {
          EXPECT_EQ(Bytes(r.bytes.begin(), r.bytes.begin() + 5),
                    Bytes(whole.begin(), whole.begin() + 5));
        }
        continue;
      }
      // The complete commands before the cut, every one of them.
      size_t keep = *(std::upper_bound(bounds.begin(), bounds.end(), n) - 1);
      long commands = long(std::upper_bound(bounds.begin(), bounds.end(), n) - bounds.begin()) - 1;
      if (whole[0] != 0 && keep == v.stream_start) {
        EXPECT_EQ(r.bytes.size(), 7u);  // an old header alone goes into the new form
        continue;
      }
      ASSERT_EQ(r.bytes.size(), keep);
      EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), whole.begin()));
      EXPECT_EQ(r.commands, commands);
      EXPECT_EQ(r.kept, keep);
    }
  }
}

struct HeaderCase {
  const char* what;
  Bytes input;
  Bytes rescued;
  const char* repair;  // part of the first repair told
  uint32_t kept, changed;
};

TEST(ZoRescue, HeadersThatAreNotSound) {
  const HeaderCase cases[] = {
      {"empty file", {}, {0, 0, 0xDF, 1, 0, 0, 0}, "too short to hold a header", 0, 0},
      {"old header alone", {0xC7, 0, 1}, {0, 0, 0xC7, 0, 1, 0, 0}, "without commands", 0, 0},
      {"old header and a lone byte",
       {0x5D, 1, 2, 9},
       {0, 0, 0x5D, 1, 2, 0, 0},
       "without commands",
       0,
       0},
      {"new header cut before the charset",
       {0, 0, 0xC7, 0},
       {0, 0, 0xC7, 0, 0, 0, 0},
       "ends at offset 4",
       4,
       0},
      {"bad old height, commands kept",
       {200, 0, 0, 1, 0x7D},
       {0xDF, 1, 0, 1, 0x7D},
       "height code 200 at offset 0",
       5,
       2},
      {"bad new height",
       {0, 0, 0, 0, 1, 0, 0, 2, 0x7D},
       {0, 0, 0xDF, 1, 1, 0, 0, 2, 0x7D},
       "height code 0 at offset 2",
       9,
       2},
      {"bad charset, commands kept",
       {0xDF, 1, 3, 1, 0x7D},
       {0xDF, 1, 0, 1, 0x7D},
       "character-set byte 3 at offset 2",
       5,
       1},
      {"program name cut",
       {0, 0, 0xDF, 1, 0, 'A', 'B'},
       {0, 0, 0xDF, 1, 0, 'A', 'B', 0, 0},
       "inside the program name",
       7,
       0},
      {"program name without its zero",
       {0, 0, 0xDF, 1, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0, 1, 0x7D},
       {0, 0, 0xDF, 1, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0},
       "first 9 bytes kept",
       14,
       0},
      {"picture name cut",
       {0, 0, 0xDF, 1, 0, 0, 'N'},
       {0, 0, 0xDF, 1, 0, 0, 'N', 0},
       "inside the picture name",
       7,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZoRescue r = zo_rescue(c.input);
    EXPECT_EQ(r.bytes, c.rescued);
    EXPECT_TRUE(offscreen::check(r.bytes).valid);
    ASSERT_FALSE(r.repairs.empty());
    EXPECT_NE(r.repairs[0].find(c.repair), std::string::npos) << r.repairs[0];
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(r.changed, c.changed);
  }
  // A picture name of 64 bytes without a zero keeps 63 of them.
  Bytes longname = {0, 0, 0xDF, 1, 0, 0};
  longname.insert(longname.end(), 70, 'n');
  ZoRescue r = zo_rescue(longname);
  ASSERT_EQ(r.bytes.size(), 6u + 63 + 1);
  EXPECT_EQ(r.bytes.back(), 0);
  EXPECT_TRUE(offscreen::check(r.bytes).valid);
}

}  // namespace
