// The dump: a picture's bytes as the text form, one line per header item and command, up to
// the fault that validation found, written out in pieces as the bytes are walked.
#include "zotext/zo_text_dump.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/codepage.h"
#include "platform/types.h"
#include "zotext/zo_codepages.h"
#include "zotext/zo_faults.h"

namespace {

// A piece is handed to the sink once it holds this much; the text is never held longer.
constexpr size_t kPiece = size_t(60) << 10;

// The lines of the text, built one at a time at the end of the piece that is handed on.
class Lines {
 public:
  // Without `offsets` no line carries its offset: a dump for diff, where one inserted
  // command changes one line.
  Lines(const ZoTextSink& sink, bool offsets) : sink_(sink), offsets_(offsets) {
    piece_.reserve(kPiece + 512);
  }

  Lines& text(std::string_view s) {
    piece_ += s;
    return *this;
  }
  Lines& number(int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    piece_.append(digits, end);
    return *this;
  }
  // Bytes as readable text between `quote`s: each byte as its character, except the
  // quote, the backslash, control bytes, the no-break space and bytes without a character,
  // which are written as escapes.
  Lines& quoted(std::string_view bytes, const ZoCodePage& page, char quote) {
    piece_ += quote;
    for (char ch : bytes) {
      unsigned char b = static_cast<unsigned char>(ch);
      char32_t c = page.of_byte[b];
      if (ch == quote || ch == '\\') {
        piece_ += '\\';
        piece_ += ch;
      } else if (b < 0x20 || b == 0x7F || c == ZoCodePage::kNoCharacter || c == 0x00A0) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02x", b);
        piece_ += esc;
      } else {
        cp::append_utf8(piece_, c);
      }
    }
    piece_ += quote;
    return *this;
  }

  // Ends the line of an item begun with begin(): its offset as a comment in a column of
  // its own.
  void begin() { line_start_ = piece_.size(); }
  bool end(uint32_t offset) {
    if (!offsets_) return newline();
    size_t width = 0;
    for (size_t i = line_start_; i < piece_.size(); ++i)
      width += (static_cast<unsigned char>(piece_[i]) & 0xC0) != 0x80;
    piece_.append(width < 28 ? 28 - width : 1, ' ');
    piece_ += "# ";
    number(offset);
    return newline();
  }
  // Ends a line without an offset.
  bool newline() {
    piece_ += '\n';
    return piece_.size() < kPiece || hand_on();
  }
  // Hands what is built to the sink; false once the sink stopped the text.
  bool hand_on() {
    if (stopped_) return false;
    if (!piece_.empty() && !sink_(piece_)) stopped_ = true;
    piece_.clear();
    return !stopped_;
  }

 private:
  const ZoTextSink& sink_;
  bool offsets_;
  std::string piece_;
  size_t line_start_ = 0;
  bool stopped_ = false;
};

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
bool dump_header(Lines& out, std::span<const uint8_t> b, int items) {
  bool new_format = word_at(b, 0) == 0;
  size_t at = 0;
  out.begin();
  if (!out.text(new_format ? "format new" : "format old").end(0)) return false;
  if (new_format) at = 2;
  if (items < 2) return true;
  out.begin();
  if (!out.text("height ").number(word_at(b, at)).end(uint32_t(at))) return false;
  at += 2;
  if (items > 2) {
    out.begin();
    if (!out.text("charset ").number(b[at]).end(uint32_t(at))) return false;
  }
  if (!new_format) return true;
  ++at;
  if (items > 3) {
    const size_t name_start = at;
    out.begin();
    out.text("program ").quoted(name_at(b, at), zo_program_page(), '"');
    if (!out.end(uint32_t(name_start))) return false;
  }
  if (items > 4) {
    const size_t name_start = at;
    out.begin();
    out.text("name ").quoted(name_at(b, at), zo_oem_page(), '"');
    if (!out.end(uint32_t(name_start))) return false;
  }
  return true;
}

// The commands from `at` to `end`, known to be valid.
bool dump_commands(Lines& out, std::span<const uint8_t> b, size_t at, size_t end) {
  while (at < end) {
    const uint32_t offset = uint32_t(at);
    int16_t w = word_at(b, at);
    out.begin();
    if (w >= 32001) {
      out.text("colour ").number(w - 32001);
      at += 2;
    } else {
      int16_t s = word_at(b, at + 2);
      if (w > 0) {
        out.text("draw ").number(magnitude(w) - 1).text(s < 0 ? " -" : " ");
        out.number(magnitude(s) - 1);
        at += 4;
      } else if (s > 0) {
        out.text("move ").number(magnitude(w) - 1).text(" ").number(magnitude(s) - 1);
        at += 4;
      } else {
        uint8_t code = b[at + 4];
        std::string_view ch(reinterpret_cast<const char*>(b.data()) + at + 4, 1);
        out.text("char ").number(magnitude(w) - 1).text(" ").number(magnitude(s) - 1);
        out.text(" ").number(code).text(" ").quoted(ch, zo_oem_page(), '\'');
        at += 5;
      }
    }
    if (!out.end(offset)) return false;
  }
  return true;
}

}  // namespace

bool zo_dump_lines(std::span<const uint8_t> b, const offscreen::Verdict& v, uint64_t file_length,
                   const ZoTextSink& sink, bool offsets) {
  Lines out(sink, offsets);
  out.text("# ZO picture of ").number(int64_t(file_length)).text(" bytes");
  if (!out.newline()) return false;
  const int items = zo_fault_kind(v.fault).header_items_before;
  if (items > 0 && !dump_header(out, b, items)) return false;
  if (items == 5 && !dump_commands(out, b, v.stream_start, v.valid ? b.size() : v.command))
    return false;
  if (!v.valid) {
    out.text("fault at offset ").number(v.offset).text(": ").text(v.text);
    if (!out.newline()) return false;
  }
  return out.hand_on();
}

std::string zo_dump_text(std::span<const uint8_t> b, const offscreen::Verdict& v) {
  return zo_dump_text(b, v, b.size());
}

std::string zo_dump_text(std::span<const uint8_t> b, const offscreen::Verdict& v,
                         uint64_t file_length, bool offsets) {
  std::string text;
  zo_dump_lines(
      b, v, file_length,
      [&text](std::string_view piece) {
        text += piece;
        return true;
      },
      offsets);
  return text;
}
