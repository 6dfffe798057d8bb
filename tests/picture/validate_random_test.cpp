// Validation on random and damaged files, judged by what any verdict must satisfy: its
// offsets lie in the file and point at what it blames, the bytes before a faulty command
// validate, a fault that more bytes may mend lies at the end and one that they cannot stays
// when bytes follow, the fault table's in_stream agrees with where the stream begins, and
// every kind of fault is met. Long pictures of runs, damaged, get the same verdict and summary
// from every path of the vector scan as from the walk alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/command_scan.h"
#include "zotext/zo_faults.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& b, int w) {
  b.push_back(uint8_t(w & 0xFF));
  b.push_back(uint8_t((w >> 8) & 0xFF));
}

int16_t word_at(const Bytes& b, size_t at) { return int16_t(uint16_t(b[at] | (b[at + 1] << 8))); }

// A name of the new format: mostly within its limit of `longest` bytes, now and then longer,
// never with a zero before its end.
void put_name(std::mt19937& rng, Bytes& b, size_t longest) {
  const size_t n = rng() % 8 == 0 ? longest + 1 + rng() % 3 : rng() % (longest + 1);
  for (size_t i = 0; i < n; ++i) b.push_back(uint8_t(1 + rng() % 255));
  b.push_back(0);
}

// A valid file of random commands, in the old format or (with random names) the new.
Bytes random_picture(std::mt19937& rng) {
  static const int heights[] = {199, 349, 479};
  Bytes b;
  const bool new_format = rng() % 2 == 0;
  if (new_format) put(b, 0);
  put(b, heights[rng() % 3]);
  b.push_back(uint8_t(rng() % 3));
  if (new_format) {
    put_name(rng, b, 9);
    put_name(rng, b, 63);
  }
  const int n = int(rng() % 40);
  for (int i = 0; i < n; ++i) {
    switch (rng() % 4) {
      case 0: put(b, 32001 + int(rng() % 16)); break;
      case 1:
        put(b, -1 - int(rng() % 32000));
        put(b, -1 - int(rng() % 24001));
        b.push_back(uint8_t(32 + rng() % 224));
        break;
      default:
        put(b, 1 + int(rng() % 32000));
        put(b, (rng() % 2 ? 1 : -1) * (1 + int(rng() % 24001)));
    }
  }
  return b;
}

// Damage of the kinds that break the rules: a changed byte, a word of a border value, a cut;
// mostly past the old header, now and then anywhere.
void damage(std::mt19937& rng, Bytes& b) {
  if (b.size() <= 3) return;
  const size_t from = rng() % 4 == 0 ? 0 : 3;
  const size_t i = from + rng() % (b.size() - from);
  static const int borders[] = {0,      1,      -1,     31,     32,     32000, 32001,
                                32016,  32017,  24001,  24002,  -24001, 199,   200,
                                -24002, -32000, -32001, -32002, -32768, 32767};
  switch (rng() % 4) {
    case 0: b[i] = uint8_t(rng()); break;
    case 1:
      if (i + 1 < b.size()) {
        const int w = borders[rng() % std::size(borders)];
        b[i] = uint8_t(w & 0xFF);
        b[i + 1] = uint8_t((w >> 8) & 0xFF);
      }
      break;
    case 2: b.resize(i); break;
    default: b[i] = uint8_t(rng() % 40); break;  // code bytes and charset bytes near their limits
  }
}

// Where the command stream begins when the header is sound, from the header's layout
// alone: 3 bytes of the old format, or the new one's 5 and its two names.
size_t header_length(const Bytes& b) {
  if (word_at(b, 0) != 0) return 3;
  size_t at = 5;
  for (int name = 0; name < 2; ++name) {
    while (b[at] != 0) ++at;
    ++at;
  }
  return at;
}

// What the offset of a fault points at: the word or byte whose value the verdict holds, a
// word 0, the name without its zero, the end of the file, or (for a file too short to
// validate) its start.
enum class Blames { word_value, byte_value, zero_word, name_start, end, start };
Blames blamed(ZoFault f) {
  switch (f) {
    case ZoFault::bad_height:
    case ZoFault::bad_colour:
    case ZoFault::first_word_low:
    case ZoFault::second_word_range: return Blames::word_value;
    case ZoFault::bad_charset:
    case ZoFault::odd_byte:
    case ZoFault::code_low: return Blames::byte_value;
    case ZoFault::first_word_zero:
    case ZoFault::second_word_zero: return Blames::zero_word;
    case ZoFault::program_name_long:
    case ZoFault::picture_name_long: return Blames::name_start;
    case ZoFault::no_buffer: return Blames::start;
    default: return Blames::end;  // the cuts
  }
}

void expect_offsets_in_file(const Bytes& b, const offscreen::Verdict& v) {
  if (v.valid) return;
  const ZoFaultKind& kind = zo_fault_kind(v.fault);
  ASSERT_LE(v.offset, b.size());
  ASSERT_LE(v.command, v.offset);
  if (kind.in_stream) {
    ASSERT_LT(v.command, b.size());
    EXPECT_GE(v.command, v.stream_start);
  }
  // A fault that more bytes may mend lies where the bytes end; any other blames bytes that
  // are there.
  if (kind.more_bytes_may_mend && v.fault != ZoFault::no_buffer) {
    EXPECT_GE(v.offset + 1, b.size()) << "fault " << int(v.fault);
  }
  switch (blamed(v.fault)) {
    case Blames::word_value:
      ASSERT_LE(v.offset + 2, b.size());
      EXPECT_EQ(word_at(b, v.offset), v.value);
      break;
    case Blames::byte_value:
      ASSERT_LT(v.offset, b.size());
      EXPECT_EQ(b[v.offset], v.value);
      break;
    case Blames::zero_word:
      ASSERT_LE(v.offset + 2, b.size());
      EXPECT_EQ(word_at(b, v.offset), 0);
      break;
    case Blames::name_start: EXPECT_LT(v.offset, b.size()); break;
    case Blames::end: break;  // the table's more_bytes_may_mend, above
    case Blames::start:
      EXPECT_LT(b.size(), 4u);
      EXPECT_EQ(v.offset, 0u);
      EXPECT_EQ(v.value, int32_t(b.size()));
      break;
  }
}

TEST(ValidationPass, VerdictsOnRandomAndDamagedFilesHoldTogether) {
  std::mt19937 rng(1251);
  std::set<ZoFault> met;
  for (int i = 0; i < 20000; ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    Bytes b = random_picture(rng);
    const int damages = int(rng() % 3);
    for (int d = 0; d < damages; ++d) damage(rng, b);
    const offscreen::Verdict v = offscreen::check(b);
    met.insert(v.fault);
    ASSERT_EQ(v.valid, v.fault == ZoFault::none);
    expect_offsets_in_file(b, v);

    // The table's in_stream: the header before the fault is sound exactly when validation
    // reached the stream, which begins where the header's layout says.
    const bool in_stream = v.valid || zo_fault_kind(v.fault).in_stream;
    EXPECT_EQ(v.stream_start != 0, in_stream) << "fault " << int(v.fault);
    if (in_stream) {
      EXPECT_EQ(v.stream_start, header_length(b));
    }

    // The commands before the faulty one are a valid file (an old header alone is too short
    // to be one).
    if (!v.valid && zo_fault_kind(v.fault).in_stream) {
      const Bytes before(b.begin(), b.begin() + v.command);
      const offscreen::Verdict w = offscreen::check(before);
      if (before.size() < 4) {
        EXPECT_EQ(w.fault, ZoFault::no_buffer);
      } else {
        EXPECT_TRUE(w.valid) << w.text;
      }
    }

    // A fault that more bytes cannot mend stays as it is, wherever the file goes on.
    if (!v.valid && !zo_fault_kind(v.fault).more_bytes_may_mend) {
      Bytes longer = b;
      for (int k = 0; k < 6; ++k) longer.push_back(uint8_t(rng()));
      const offscreen::Verdict w = offscreen::check(longer);
      EXPECT_EQ(w.fault, v.fault);
      EXPECT_EQ(w.offset, v.offset);
    }
    if (HasFailure()) return;
  }
  for (size_t f = 0; f < kZoFaultKinds; ++f)
    EXPECT_TRUE(met.count(ZoFault(f))) << "fault " << f << " never met";
}

// A long valid picture as pictures come: runs of a colour, its pairs of either sign and its
// characters, a few hundred bytes to a few kilobytes.
Bytes long_picture(std::mt19937& rng) {
  Bytes b;
  put(b, 0);
  put(b, 349);
  b.insert(b.end(), {1, 'p', 0, 'n', 0});
  const int runs = 1 + int(rng() % 12);
  for (int r = 0; r < runs; ++r) {
    if (rng() % 4 != 0) put(b, 32001 + int(rng() % 16));
    const int pairs = int(rng() % 90);
    for (int i = 0; i < pairs; ++i) {
      const bool back = rng() % 4 == 0;  // a negative first word: its second one is positive
      put(b, (back ? -1 : 1) * (1 + int(rng() % 32000)));
      put(b, (back || rng() % 2 ? 1 : -1) * (1 + int(rng() % 24001)));
    }
    const int characters = rng() % 3 == 0 ? int(rng() % 30) : 0;
    for (int i = 0; i < characters; ++i) {
      put(b, -1 - int(rng() % 32000));
      put(b, -1 - int(rng() % 24001));
      b.push_back(uint8_t(32 + rng() % 224));
    }
  }
  return b;
}

// The load of the bytes with one path of the scan: the verdict and the record's summary.
struct Outcome {
  offscreen::Verdict v;
  int32_t commands = 0;
  int16_t colours = 0;
};

Outcome checked_with(command_scan::Path path, const Bytes& b) {
  EXPECT_TRUE(command_scan::use(path));
  Outcome o;
  o.v = offscreen::check(b);
  if (offscreen::load(b) == offscreen::Load::loaded) o.colours = f_num_color;
  o.commands = f_numcom;
  offscreen::unload();
  return o;
}

TEST(ValidationPass, EveryScanPathGivesTheWalksVerdict) {
  const command_scan::Path before = command_scan::in_use();
  std::vector<command_scan::Path> paths;
  for (command_scan::Path p : {command_scan::Path::sse2, command_scan::Path::avx2})
    if (command_scan::available(p)) paths.push_back(p);
  if (paths.empty()) GTEST_SKIP() << "SKIP: this build has no vector scan, the walk does it all";
  std::mt19937 rng(866);
  size_t valid = 0;
  for (int i = 0; i < 6000; ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    Bytes b = long_picture(rng);
    const int damages = int(rng() % 3);
    for (int d = 0; d < damages; ++d) damage(rng, b);
    const Outcome walked = checked_with(command_scan::Path::scalar, b);
    valid += walked.v.valid;
    for (command_scan::Path p : paths) {
      SCOPED_TRACE(command_scan::name(p));
      const Outcome scanned = checked_with(p, b);
      EXPECT_EQ(scanned.v.valid, walked.v.valid);
      EXPECT_EQ(scanned.v.fault, walked.v.fault);
      EXPECT_EQ(scanned.v.offset, walked.v.offset);
      EXPECT_EQ(scanned.v.command, walked.v.command);
      EXPECT_EQ(scanned.v.value, walked.v.value);
      EXPECT_EQ(scanned.v.text, walked.v.text);
      EXPECT_EQ(scanned.v.commands, walked.v.commands);
      EXPECT_EQ(scanned.commands, walked.commands);
      EXPECT_EQ(scanned.colours, walked.colours);
    }
    if (HasFailure()) break;
  }
  command_scan::use(before);
  // Both sides are met often: undamaged pictures and damaged ones.
  EXPECT_GT(valid, 1000u);
  EXPECT_LT(valid, 5000u);
}

}  // namespace
