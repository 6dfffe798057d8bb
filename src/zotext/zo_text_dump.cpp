// The dump: a picture's bytes as the text form, one line per header item and command, up to
// the fault that validation found.
#include "zotext/zo_text_dump.h"

#include <cstdio>
#include <string_view>

#include "platform/codepage.h"
#include "platform/types.h"
#include "zotext/zo_codepages.h"
#include "zotext/zo_faults.h"

namespace {

// Bytes as readable text between `quote`s: each byte as its character, except the quote,
// the backslash, control bytes, the no-break space and bytes without a character, which
// are written as escapes.
std::string quoted(std::string_view bytes, const ZoCodePage& page, char quote) {
  std::string out(1, quote);
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    char32_t c = page.of_byte[b];
    if (ch == quote || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b == 0x7F || c == ZoCodePage::kNoCharacter || c == 0x00A0) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", b);
      out += esc;
    } else {
      cp::append_utf8(out, c);
    }
  }
  out += quote;
  return out;
}

size_t characters(const std::string& s) {
  size_t n = 0;
  for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

// Whether each line carries its offset: a dump for diff leaves them out, so that one
// inserted command changes one line.
struct Lines {
  std::string& out;
  bool offsets;
};

// One line: the item, then its offset as a comment in a column of its own.
void line(Lines& l, const std::string& item, uint32_t offset) {
  std::string& out = l.out;
  out += item;
  if (!l.offsets) {
    out += "\n";
    return;
  }
  size_t width = characters(item);
  out.append(width < 28 ? 28 - width : 1, ' ');
  out += "# " + std::to_string(offset) + "\n";
}

int16_t word_at(std::span<const uint8_t> b, size_t at) { return low16(b[at] | (b[at + 1] << 8)); }

int32_t magnitude(int16_t w) { return w < 0 ? -int32_t(w) : int32_t(w); }

// A zero-terminated name at `at`, known to be complete; steps over it.
std::string_view name_at(std::span<const uint8_t> b, size_t& at) {
  size_t start = at;
  while (b[at] != 0) ++at;
  std::string_view name(reinterpret_cast<const char*>(b.data()) + start, at - start);
  ++at;
  return name;
}

// The first `items` header items (format, height, charset, program name, picture name);
// they are known to be sound.
void dump_header(Lines& out, std::span<const uint8_t> b, int items) {
  bool new_format = word_at(b, 0) == 0;
  size_t at = 0;
  line(out, new_format ? "format new" : "format old", 0);
  if (new_format) at = 2;
  if (items < 2) return;
  line(out, "height " + std::to_string(word_at(b, at)), uint32_t(at));
  at += 2;
  if (items > 2) line(out, "charset " + std::to_string(b[at]), uint32_t(at));
  if (!new_format) return;
  ++at;
  if (items > 3) {
    size_t name_start = at;
    line(out, "program " + quoted(name_at(b, at), zo_program_page(), '"'), uint32_t(name_start));
  }
  if (items > 4) {
    size_t name_start = at;
    line(out, "name " + quoted(name_at(b, at), zo_oem_page(), '"'), uint32_t(name_start));
  }
}

// The commands from `at` to `end`, known to be valid.
void dump_commands(Lines& out, std::span<const uint8_t> b, size_t at, size_t end) {
  while (at < end) {
    int16_t w = word_at(b, at);
    if (w >= 32001) {
      line(out, "colour " + std::to_string(w - 32001), uint32_t(at));
      at += 2;
      continue;
    }
    int16_t s = word_at(b, at + 2);
    std::string x = std::to_string(magnitude(w) - 1), y = std::to_string(magnitude(s) - 1);
    if (w > 0) {
      line(out, "draw " + x + " " + (s < 0 ? "-" : "") + y, uint32_t(at));
      at += 4;
    } else if (s > 0) {
      line(out, "move " + x + " " + y, uint32_t(at));
      at += 4;
    } else {
      uint8_t code = b[at + 4];
      std::string_view ch(reinterpret_cast<const char*>(b.data()) + at + 4, 1);
      line(out,
           "char " + x + " " + y + " " + std::to_string(code) + " " +
               quoted(ch, zo_oem_page(), '\''),
           uint32_t(at));
      at += 5;
    }
  }
}

}  // namespace

std::string zo_dump_text(std::span<const uint8_t> b, const ZoVerdict& v) {
  return zo_dump_text(b, v, b.size());
}

std::string zo_dump_text(std::span<const uint8_t> b, const ZoVerdict& v, uint64_t file_length,
                         bool offsets) {
  std::string out = "# ZO picture of " + std::to_string(file_length) + " bytes\n";
  Lines lines{out, offsets};
  const int items = zo_fault_kind(v.fault).header_items_before;
  if (items > 0) dump_header(lines, b, items);
  if (items == 5) dump_commands(lines, b, v.stream_start, v.valid ? b.size() : v.command);
  if (!v.valid) out += "fault at offset " + std::to_string(v.offset) + ": " + v.text + "\n";
  return out;
}
