#include "zotext/zo_rescue.h"

#include <string>

#include "platform/types.h"

namespace {

constexpr int kDefaultHeight = 479;

int16_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return low16(b[at] | (b[at + 1] << 8));
}

void set_word(std::vector<uint8_t>& b, size_t at, int value) {
  b[at] = uint8_t(value & 0xFF);
  b[at + 1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

ZoRescue zo_rescue(std::span<const uint8_t> input) {
  ZoRescue r;
  r.original = validate_zo(input);
  std::vector<uint8_t> c(input.begin(), input.end());
  r.kept = uint32_t(c.size());
  // Each round either makes one more header field sound, further on in the file, or cuts
  // the stream at its fault; a handful of rounds always suffices.
  for (int round = 0; round < 16; ++round) {
    ZoVerdict v = validate_zo(c);
    if (v.valid) {
      r.bytes = std::move(c);
      r.commands = v.commands;
      for (uint32_t i = 0; i < r.kept; ++i) r.changed += r.bytes[i] != input[i];
      return r;
    }
    const std::string at = std::to_string(v.offset);
    if (zo_stream_fault(v.fault)) {
      c.resize(v.command);
      if (r.kept > v.command) r.kept = v.command;
      continue;
    }
    switch (v.fault) {
      case ZoFault::no_buffer: {
        // Too short to be a picture: keep the old header's height and character set if it
        // has them, in the smallest header that may stand without commands.
        int height = kDefaultHeight, charset = 0;
        if (c.size() >= 2 && word_at(c, 0) != 0) {
          height = word_at(c, 0);
          if (c.size() >= 3) charset = c[2];
          r.repairs.push_back(c.size() == 3
                                  ? "an old-format header without commands is too short to be a "
                                    "valid file: written as a new-format header with empty names"
                                  : "the file is too short to hold a header: written as a "
                                    "new-format header with empty names");
        } else {
          r.repairs.push_back(
              "the file is too short to hold a header: written as a new-format "
              "header for VGA (479) with character set 0 and empty names");
        }
        c = {0, 0, 0, 0, uint8_t(charset), 0, 0};
        set_word(c, 2, height);
        r.kept = 0;
        break;
      }
      case ZoFault::header_cut:
        c.insert(c.end(), {0, 0, 0});
        r.repairs.push_back("the header ends at offset " + at +
                            ": character set 0 and empty names added");
        break;
      case ZoFault::bad_height:
        set_word(c, v.offset, kDefaultHeight);
        r.repairs.push_back("the screen height code " + std::to_string(v.value) + " at offset " +
                            at + " is not valid: written as 479 (VGA)");
        break;
      case ZoFault::bad_charset:
        c[v.offset] = 0;
        r.repairs.push_back("the character-set byte " + std::to_string(v.value) + " at offset " +
                            at + " is not valid: written as 0");
        break;
      case ZoFault::program_name_cut:
        c.insert(c.end(), {0, 0});
        r.repairs.push_back("the file ends inside the program name at offset " + at +
                            ": the name ended there, an empty picture name added");
        break;
      case ZoFault::picture_name_cut:
        c.push_back(0);
        r.repairs.push_back("the file ends inside the picture name at offset " + at +
                            ": the name ended there");
        break;
      case ZoFault::program_name_long:
      case ZoFault::picture_name_long: {
        // Without its zero byte the name's end is unknown, and so is where the stream
        // begins: the name keeps what fits and nothing after it can be kept.
        bool program = v.fault == ZoFault::program_name_long;
        size_t keep = v.offset + (program ? 9 : 63);
        c.resize(keep);
        if (r.kept > keep) r.kept = uint32_t(keep);
        if (program) c.insert(c.end(), {0, 0});
        else c.push_back(0);
        r.repairs.push_back(
            std::string("the ") + (program ? "program" : "picture") + " name at offset " + at +
            " has no zero byte within its limit: its first " + (program ? "9" : "63") +
            " bytes kept and ended there" + (program ? ", an empty picture name added" : "") +
            "; the commands cannot be found after it");
        break;
      }
      default: break;
    }
  }
  // Not reached for any input: the rounds above end in a valid picture.
  r.bytes.clear();
  return r;
}
