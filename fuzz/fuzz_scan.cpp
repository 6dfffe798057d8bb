// The vector scan of the command stream against the walk alone: on the same bytes every path
// gives the scalar path's verdict, offsets, message and summary. An input whose first byte is
// even is a recipe for a long, mostly valid picture (the scan passes over valid stretches
// only, and random bytes seldom make one); any other input is checked as it is.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/command_scan.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void put(std::vector<uint8_t>& b, int w) {
  b.push_back(uint8_t(w & 0xFF));
  b.push_back(uint8_t((w >> 8) & 0xFF));
}

// A new-format header, then per recipe byte one command: the low bits pick its kind, the
// rest (and the byte after) its values, now and then a border value or a fault.
std::vector<uint8_t> picture_from(const uint8_t* data, size_t size) {
  std::vector<uint8_t> b;
  put(b, 0);
  put(b, 479);
  b.insert(b.end(), {0, 'f', 0, 'f', 0});
  static const int borders[] = {0,     1,      -1,     32000,  32001,  32016,  32017, 24001,
                                24002, -24001, -24002, -32001, -32002, -32768, 32767, 31};
  for (size_t i = 0; i < size; ++i) {
    const uint8_t r = data[i];
    const int v = i + 1 < size ? data[i + 1] : 7;
    switch (r & 7) {
      case 0: put(b, 32001 + (r >> 4)); break;  // a colour
      case 1:                                   // a character
        put(b, -1 - v * 100);
        put(b, -1 - (r >> 3) * 700);
        b.push_back(uint8_t(32 + v % 200));
        break;
      case 2: put(b, borders[(r >> 3) & 15]); break;  // a word of a border value alone
      case 3: b.push_back(r); break;                  // a byte alone
      default:                                        // a coordinate pair, either sign
        put(b, (r & 8 ? -1 : 1) * (1 + v * 125));
        put(b, (r & 16 ? -1 : 1) * (1 + (r >> 5) * 3000));
    }
  }
  return b;
}

// What a load leaves: the verdict and the record's summary.
struct Outcome {
  offscreen::Load load;
  offscreen::Verdict verdict;
  int32_t numcom;
  int16_t colours;
  uint32_t firstcmd;
};

Outcome outcome(std::span<const uint8_t> bytes) {
  Outcome o{};
  o.verdict = offscreen::check(bytes);
  o.load = offscreen::load(bytes);
  o.numcom = f_numcom;
  o.colours = f_num_color;
  o.firstcmd = f_firstcmd;
  offscreen::unload();
  return o;
}

bool same(const Outcome& a, const Outcome& b) {
  const offscreen::Verdict &x = a.verdict, &y = b.verdict;
  return a.load == b.load && a.numcom == b.numcom && a.colours == b.colours &&
         a.firstcmd == b.firstcmd && x.valid == y.valid && x.fault == y.fault &&
         x.offset == y.offset && x.command == y.command && x.value == y.value && x.text == y.text &&
         x.stream_start == y.stream_start && x.commands == y.commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  const std::vector<uint8_t> bytes =
      data[0] % 2 == 0 ? picture_from(data + 1, size - 1) : std::vector<uint8_t>(data, data + size);
  const command_scan::Path before = command_scan::in_use();
  require(command_scan::use(command_scan::Path::scalar));
  const Outcome walked = outcome(bytes);
  for (command_scan::Path p : {command_scan::Path::sse2, command_scan::Path::avx2}) {
    if (!command_scan::use(p)) continue;
    require(same(outcome(bytes), walked));
  }
  command_scan::use(before);
  return 0;
}
