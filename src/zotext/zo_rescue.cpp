// The rescue of a damaged picture: header faults repaired one by one, the command stream cut
// at its first fault, each step judged by validation itself.
#include "zotext/zo_rescue.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/catalogue.h"
#include "platform/types.h"
#include "zotext/zo_faults.h"

namespace {

constexpr int kDefaultHeight = 479;

int16_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return low16(b[at] | (b[at + 1] << 8));
}

void set_word(std::vector<uint8_t>& b, size_t at, int value) {
  b[at] = uint8_t(value & 0xFF);
  b[at + 1] = uint8_t((value >> 8) & 0xFF);
}

// The bytes being mended, with what the rescue has told and kept so far.
struct Mending {
  std::vector<uint8_t>& c;
  ZoRescue& r;
  const offscreen::Verdict& v;
  std::string at() const { return std::to_string(v.offset); }
  // Notes a repair; each format is looked up in the chosen catalogue where it is given (the
  // English source where a program chose none), as salvage tells it.
  void note(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

void Mending::note(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  r.repairs.push_back(text);
}

// Too short to be a picture: keep the old header's height and character set if it has them,
// in the smallest header that may stand without commands.
void write_smallest_header(Mending& m) {
  int height = kDefaultHeight, charset = 0;
  if (m.c.size() >= 2 && word_at(m.c, 0) != 0) {
    height = word_at(m.c, 0);
    if (m.c.size() >= 3) charset = m.c[2];
    if (m.c.size() == 3)
      m.note("%s",
             catalogue::text(
                 "an old-format header without commands is too short to be a valid file: written "
                 "as a new-format header with empty names"));
    else
      m.note("%s",
             catalogue::text(
                 "the file is too short to hold a header: written as a new-format header with "
                 "empty names"));
  } else {
    m.note("%s",
           catalogue::text(
               "the file is too short to hold a header: written as a new-format header for VGA "
               "(479) with character set 0 and empty names"));
  }
  m.c = {0, 0, 0, 0, uint8_t(charset), 0, 0};
  set_word(m.c, 2, height);
  m.r.kept = 0;
}

void complete_header(Mending& m) {
  m.c.insert(m.c.end(), {0, 0, 0});
  m.note(catalogue::text("the header ends at offset %s: character set 0 and empty names added"),
         m.at().c_str());
}

void write_vga_height(Mending& m) {
  set_word(m.c, m.v.offset, kDefaultHeight);
  m.note(
      catalogue::text("the screen height code %s at offset %s is not valid: written as 479 (VGA)"),
      std::to_string(m.v.value).c_str(), m.at().c_str());
}

void write_charset_zero(Mending& m) {
  m.c[m.v.offset] = 0;
  m.note(catalogue::text("the character-set byte %s at offset %s is not valid: written as 0"),
         std::to_string(m.v.value).c_str(), m.at().c_str());
}

// Without its zero byte the name's end is unknown, and so is where the stream begins: the
// name keeps what fits and nothing after it can be kept.
void cut_name(Mending& m, bool program) {
  size_t keep = m.v.offset + (program ? 9 : 63);
  m.c.resize(keep);
  if (m.r.kept > keep) m.r.kept = uint32_t(keep);
  if (program) m.c.insert(m.c.end(), {0, 0});
  else m.c.push_back(0);
  if (program)
    m.note(catalogue::text(
               "the program name at offset %s has no zero byte within its limit: its first 9 bytes "
               "kept and ended there, an empty picture name added; the commands cannot be found "
               "after it"),
           m.at().c_str());
  else
    m.note(
        catalogue::text(
            "the picture name at offset %s has no zero byte within its limit: its first 63 bytes "
            "kept and ended there; the commands cannot be found after it"),
        m.at().c_str());
}

void cut_program_name(Mending& m) { cut_name(m, true); }

void end_program_name(Mending& m) {
  m.c.insert(m.c.end(), {0, 0});
  m.note(catalogue::text(
             "the file ends inside the program name at offset %s: the name ended there, an empty "
             "picture name added"),
         m.at().c_str());
}

void cut_picture_name(Mending& m) { cut_name(m, false); }

void end_picture_name(Mending& m) {
  m.c.push_back(0);
  m.note(
      catalogue::text("the file ends inside the picture name at offset %s: the name ended there"),
      m.at().c_str());
}

struct HeaderRepair {
  ZoFault fault;
  void (*repair)(Mending&);
};

// One repair per fault of the header, in the order of ZoFault (the faults before the
// command stream's, as zo_faults.cpp lists them).
constexpr HeaderRepair header_repairs[] = {
    {ZoFault::no_buffer, write_smallest_header},    {ZoFault::header_cut, complete_header},
    {ZoFault::bad_height, write_vga_height},        {ZoFault::bad_charset, write_charset_zero},
    {ZoFault::program_name_long, cut_program_name}, {ZoFault::program_name_cut, end_program_name},
    {ZoFault::picture_name_long, cut_picture_name}, {ZoFault::picture_name_cut, end_picture_name},
};
// odd_byte is the first fault of the command stream: every fault before it but none is the
// header's.
static_assert(sizeof header_repairs / sizeof header_repairs[0] == size_t(ZoFault::odd_byte) - 1,
              "one repair per fault of the header");

constexpr bool in_enum_order() {
  for (size_t i = 0; i < sizeof header_repairs / sizeof header_repairs[0]; ++i)
    if (size_t(header_repairs[i].fault) != i + 1) return false;
  return true;
}
static_assert(in_enum_order(), "the repairs in the order of ZoFault");

// The repair of a fault of the header, or null.
void (*repair_of(ZoFault fault))(Mending&) {
  for (const HeaderRepair& h : header_repairs)
    if (h.fault == fault) return h.repair;
  return nullptr;
}

}  // namespace

ZoRescue zo_rescue(std::span<const uint8_t> input) {
  ZoRescue r;
  r.original = offscreen::check(input);
  std::vector<uint8_t> c(input.begin(), input.end());
  r.kept = uint32_t(c.size());
  // Each round either makes one more header field sound, further on in the file, or cuts
  // the stream at its fault; a handful of rounds always suffices.
  for (int round = 0; round < 16; ++round) {
    offscreen::Verdict v = offscreen::check(c);
    if (v.valid) {
      r.bytes = std::move(c);
      r.commands = v.commands;
      for (uint32_t i = 0; i < r.kept; ++i) r.changed += r.bytes[i] != input[i];
      return r;
    }
    if (zo_stream_fault(v.fault)) {
      c.resize(v.command);
      if (r.kept > v.command) r.kept = v.command;
    } else if (auto* repair = repair_of(v.fault)) {
      Mending m{c, r, v};
      repair(m);
    }
  }
  // Not reached for any input: the rounds above end in a valid picture.
  r.bytes.clear();
  return r;
}
