// The validation pass over the command stream against a plain reference of the same rules,
// command by command with the record written as it goes (the form the pass had before it
// kept its state in locals): on random and damaged files both leave the same result, fault,
// offsets, value and counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "picture/picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Record {
  int result;
  ZoFault fault;
  uint32_t offset, command;
  int32_t value, numcom;
  int16_t num_color;
  bool operator==(const Record&) const = default;
};

// The rules of the command stream, one command at a time, from `first` (an offset into the
// file) to its end.
Record reference(const Bytes& file, uint32_t first) {
  Record r{1, ZoFault::none, 0, 0, 0, 0, 0};
  bool colour[16] = {};
  uint32_t at = first;
  auto fail = [&](ZoFault f, uint32_t offset, int32_t value) {
    r.result = 0;
    r.fault = f;
    r.offset = offset;
    r.value = value;
    r.num_color = 0;
    return r;
  };
  auto word = [&](uint32_t i) { return int16_t(uint16_t(file[i] | (file[i + 1] << 8))); };
  const uint32_t size = uint32_t(file.size());
  while (at < size) {
    r.command = at;
    if (size - at < 2) return fail(ZoFault::odd_byte, at, file[at]);
    const int16_t w = word(at);
    at += 2;
    if (w >= 32001) {
      if (w - 32001 > 15) return fail(ZoFault::bad_colour, r.command, w);
      colour[w - 32001] = true;
    } else {
      if (w == 0) return fail(ZoFault::first_word_zero, r.command, 0);
      if (size - at < 2) return fail(ZoFault::pair_cut, at, 0);
      const int16_t v = word(at);
      at += 2;
      if (v == 0) return fail(ZoFault::second_word_zero, r.command + 2, 0);
      if ((w < 0 ? -int32_t(w) : w) - 1 > 32000) return fail(ZoFault::first_word_low, r.command, w);
      if ((v < 0 ? -int32_t(v) : v) - 1 > 24000)
        return fail(ZoFault::second_word_range, r.command + 2, v);
      if (w < 0 && v < 0) {
        if (at == size) return fail(ZoFault::code_cut, at, 0);
        const uint8_t code = file[at++];
        if (code < 32) return fail(ZoFault::code_low, r.command + 4, code);
      }
    }
    ++r.numcom;
  }
  for (bool c : colour) r.num_color = int16_t(r.num_color + (c ? 1 : 0));
  return r;
}

void put(Bytes& b, int w) {
  b.push_back(uint8_t(w & 0xFF));
  b.push_back(uint8_t((w >> 8) & 0xFF));
}

// A valid old-format file of random commands.
Bytes random_picture(std::mt19937& rng) {
  Bytes b;
  put(b, 479);
  b.push_back(0);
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

// Damage of the kinds that break the rules: a changed byte, a word of a border value, a cut.
void damage(std::mt19937& rng, Bytes& b) {
  if (b.size() <= 3) return;
  const size_t i = 3 + rng() % (b.size() - 3);
  static const int borders[] = {0,      1,      -1,     31,     32,     32000,
                                32001,  32016,  32017,  24001,  24002,  -24001,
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
    default: b[i] = uint8_t(rng() % 40); break;  // code bytes near 32
  }
}

TEST(ValidationPass, AgreesWithTheReferenceOnRandomAndDamagedFiles) {
  std::mt19937 rng(1251);
  int faults = 0;
  for (int i = 0; i < 20000; ++i) {
    Bytes b = random_picture(rng);
    const int damages = int(rng() % 3);
    for (int d = 0; d < damages; ++d) damage(rng, b);
    if (b.size() < 4) continue;  // shorter than any header: no command stream to compare
    Bytes block = b;
    Buffer = block.data();
    FileSize = uint32_t(block.size());
    const int result = tstZo();
    const Record got{result,         zo_fault, zo_fault_offset, zo_fault_command,
                     zo_fault_value, f_numcom, f_num_color};
    Buffer = nullptr;
    FileSize = 0;
    ASSERT_EQ(f_firstcmd, b.size() - 3) << "file " << i;
    const Record want = reference(b, 3);
    faults += want.result == 0;
    ASSERT_EQ(got, want) << "file " << i << ": fault " << int(got.fault) << " at " << got.offset
                         << " (reference " << int(want.fault) << " at " << want.offset
                         << "), commands " << got.numcom << " (" << want.numcom << ")";
  }
  EXPECT_GT(faults, 5000);  // the damage reaches most kinds of fault often
}

}  // namespace
