/*
 * Turns the bytes of a ZO picture into editable text, and such text back into bytes. The dump
 * trusts the verdict passed with the bytes: it decides how many header items are printed and where
 * the commands begin and stop, so it must come from validating those same bytes. The build reads
 * the text line by line through a Line cursor, gathers the header items in a Header and the
 * commands in a separate stream, and joins them at the end. A problem inside a line is thrown as a
 * Failure and becomes a line, column and message. Both directions share the CodePage tables, so a
 * character maps to the same byte either way.
 */
#include "zotext/zo_text.h"

#include <array>
#include <cstdio>

#include "platform/codepage.h"
#include "platform/types.h"

namespace {

// ---------------------------------------------------------------- code pages and UTF-8

constexpr char32_t kNoCharacter = 0xFFFD;

// The characters of the 256 bytes of a code page, taken from the platform's conversion;
// kNoCharacter where the code page has none.
struct CodePage {
  std::array<char32_t, 256> of_byte{};
  // Converts each byte as a string of its own and decodes the first character of the result; a
  // negative decoding result marks a byte without a character.
  explicit CodePage(std::string (*to_utf8)(std::string_view)) {
    for (int b = 0; b < 256; ++b) {
      std::string u = to_utf8(std::string(1, char(b)));
      size_t i = 0;
      long c = cp::decode_utf8(u, i);
      of_byte[size_t(b)] = c < 0 ? kNoCharacter : char32_t(c);
    }
  }
  // The byte of a character, or -1.
  int byte_of(char32_t c) const {
    // Bytes without a character are stored as kNoCharacter, so without this test a U+FFFD in the
    // text would match the first such byte.
    if (c == kNoCharacter) return -1;
    // A linear search: if two bytes had the same character, the lower one would be returned.
    for (int b = 0; b < 256; ++b)
      if (of_byte[size_t(b)] == c) return b;
    return -1;
  }
};

// Program names are shown as the viewer shows them (code page 1251); picture names and
// character codes are in the DOS code page 866.
const CodePage& program_page() {
  // Built on the first call and shared from then on; the table is constant, so references to it
  // stay good.
  static const CodePage page(cp::cp1251_to_utf8);
  return page;
}
const CodePage& oem_page() {
  static const CodePage page(cp::cp866_to_utf8);
  return page;
}

// ---------------------------------------------------------------- printing

// Bytes as readable text between `quote`s: each byte as its character, except the quote,
// the backslash, control bytes, the no-break space and bytes without a character, which
// are written as escapes.
std::string quoted(std::string_view bytes, const CodePage& page, char quote) {
  std::string out(1, quote);
  for (char ch : bytes) {
    // A plain char may be signed, and a byte from 0x80 up would then index the table with a
    // negative number.
    unsigned char b = static_cast<unsigned char>(ch);
    char32_t c = page.of_byte[b];
    if (ch == quote || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b == 0x7F || c == kNoCharacter || c == 0x00A0) {
      // The escape is four characters and a terminator, for example \x0a for byte 10; Line::quoted
      // reads the same form back.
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

// Counts characters of UTF-8 by leaving out continuation bytes (10xxxxxx): "Дом" is six bytes but
// counts as 3, which keeps the offset column straight.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

// One line: the item, then its offset as a comment in a column of its own.
void line(std::string& out, const std::string& item, uint32_t offset) {
  out += item;
  size_t width = characters(item);
  // "height 479" has 10 characters and gets 18 spaces; an item of 28 or more still gets one, so
  // that the # stays apart from it.
  out.append(width < 28 ? 28 - width : 1, ' ');
  out += "# " + std::to_string(offset) + "\n";
}

int16_t word_at(std::span<const uint8_t> b, size_t at) { return low16(b[at] | (b[at + 1] << 8)); }

// The result is wider than the word, so even -32768 has its magnitude, 32768.
int32_t magnitude(int16_t w) { return w < 0 ? -int32_t(w) : int32_t(w); }

// How many header items lie before a fault of the header: format, height, charset,
// program name, picture name.
int sound_header_items(const ZoVerdict& v) {
  // A fault in the command stream means that the whole header was read, so the header counts in
  // full as for a valid picture.
  if (v.valid || zo_stream_fault(v.fault)) return 5;
  switch (v.fault) {
    case ZoFault::bad_height: return 1;
    case ZoFault::header_cut:
    case ZoFault::bad_charset: return 2;
    case ZoFault::program_name_long:
    case ZoFault::program_name_cut: return 3;
    case ZoFault::picture_name_long:
    case ZoFault::picture_name_cut: return 4;
    // With no item known to be sound, the dump reads no header bytes and writes just its heading
    // and the fault line.
    default: return 0;
  }
}

// A zero-terminated name at `at`, known to be complete; steps over it.
std::string_view name_at(std::span<const uint8_t> b, size_t& at) {
  // The scan has no bound of its own: call it only where validation has found the zero byte. The
  // returned view points into `b`, and `at` ends up just after the zero.
  size_t start = at;
  while (b[at] != 0) ++at;
  std::string_view name(reinterpret_cast<const char*>(b.data()) + start, at - start);
  ++at;
  return name;
}

// ---------------------------------------------------------------- parsing

const char* const kKeywords = "format, height, charset, program, name, colour, move, draw or char";

// Thrown by Line and by the keyword code, caught once per line in zo_build_bytes, where the byte
// position becomes a column.
struct Failure {
  size_t at;  // byte in the line
  std::string message;
};

// A cursor over one line of the text. The readers move it forward past what they accept; on a
// failure they leave or put it where the message should point.
class Line {
 public:
  explicit Line(std::string_view text) : s_(text) {}

  size_t pos() const { return i_; }
  // Columns start at 1 and count characters, not bytes: in a line "name Дом" the last letter is at
  // byte 9 but in column 8. A tab counts as one.
  int column_of(size_t at) const {
    int col = 1;
    for (size_t k = 0; k < at && k < s_.size(); ++k)
      col += (static_cast<unsigned char>(s_[k]) & 0xC0) != 0x80;
    return col;
  }

  void skip_space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // A # counts as the end, so comments need no other handling between values. Inside quotes it is
  // never tested, because quoted() reads past it.
  bool at_end() {
    skip_space();
    return i_ == s_.size() || s_[i_] == '#';
  }

  // What stands at the cursor, for messages: the next word-like run, or the line's end.
  std::string found() const {
    if (i_ == s_.size() || s_[i_] == '#') return "the end of the line";
    // At most 24 characters, each control byte or malformed sequence shown as '?'.
    std::string shown;
    size_t j = i_;
    for (int n = 0; j < s_.size() && s_[j] != ' ' && s_[j] != '\t' && n < 24; ++n) {
      long c = cp::decode_utf8(s_, j);
      if (c < 0x20 || c == 0x7F) shown += '?';
      else cp::append_utf8(shown, char32_t(c));
    }
    return "'" + shown + "'";
  }

  // The failure is placed at the cursor, so callers that have already moved on set `i_` back to
  // the start of the bad value first.
  [[noreturn]] void fail(const std::string& what) const { throw Failure{i_, what}; }
  [[noreturn]] void expected(const std::string& what) const {
    fail("expected " + what + ", found " + found());
  }

  // Takes letters only and lowers their case, so "VGA" gives "vga". It returns an empty string
  // when something else stands there, with the cursor on it, which lets read_height's kind of
  // choice between word and number go on from the same place.
  std::string word() {
    skip_space();
    size_t start = i_;
    while (i_ < s_.size() && ((s_[i_] >= 'a' && s_[i_] <= 'z') || (s_[i_] >= 'A' && s_[i_] <= 'Z')))
      ++i_;
    std::string w(s_.substr(start, i_ - start));
    // Setting bit 0x20 lowers A to Z and leaves a to z as they are; the loop above lets nothing
    // else in.
    for (char& c : w) c = char(c | 0x20);
    return w;
  }

  // A decimal number lo..hi, with an optional minus sign where `negative` is given.
  long number(long lo, long hi, const std::string& what, bool* negative = nullptr) {
    skip_space();
    size_t start = i_;
    bool minus = false;
    // Where no `negative` is given, a minus sign is not consumed, so no digit is found and the
    // value is refused.
    if (i_ < s_.size() && s_[i_] == '-' && negative != nullptr) {
      minus = true;
      ++i_;
    }
    size_t digits = i_;
    long v = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      // Further digits are skipped once the value reaches 100000000, so it stays below 1000000000
      // and cannot overflow a 32-bit long. It is still above each limit used here, so the range
      // check refuses it.
      if (v < 100000000) v = v * 10 + (s_[i_] - '0');
      ++i_;
    }
    // A number must be followed by a space, a tab, a comment or the line's end. "12x" is refused
    // as a whole, with the cursor back at the 1 so that the message shows '12x'.
    if (i_ == digits || (i_ < s_.size() && s_[i_] != ' ' && s_[i_] != '\t' && s_[i_] != '#')) {
      i_ = start;
      expected(what + " (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
    }
    if (v < lo || v > hi) {
      std::string written(s_.substr(start, i_ - start));
      i_ = start;
      fail(what + " is " + written + ", out of range: expected " + std::to_string(lo) + ".." +
           std::to_string(hi));
    }
    // The sign is returned apart from the value because "-0" differs from "0" in a draw, and a
    // long could not hold that difference.
    if (negative) *negative = minus;
    return v;
  }

  void end() {
    if (!at_end()) expected("the end of the line");
  }

  bool peek(char c) {
    skip_space();
    return i_ < s_.size() && s_[i_] == c;
  }

  // Text between `quote`s with escapes, as bytes of the code page; the cursor is on the
  // opening quote.
  std::string quoted(char quote, const CodePage& page, const char* what) {
    // The place of the opening quote is kept, since that is where a missing closing quote is
    // reported.
    size_t open = i_++;
    std::string bytes;
    for (;;) {
      if (i_ >= s_.size()) {
        i_ = open;
        fail(std::string("the closing ") + quote + " of the " + what + " is missing");
      }
      char ch = s_[i_];
      if (ch == quote) {
        ++i_;
        return bytes;
      }
      if (ch == '\\') {
        size_t esc = i_;
        // At the end of the line this gives a zero byte, which matches no escape and so leads to
        // the error below.
        char next = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
        if (next == '\\' || next == '"' || next == '\'') {
          bytes += next;
          i_ += 2;
          continue;
        }
        // Both hex digits must be there: \x41 gives byte 0x41 directly, without passing through
        // the code page, so bytes that have no character can be written too.
        if (next == 'x' && i_ + 3 < s_.size() && hex(s_[i_ + 2]) >= 0 && hex(s_[i_ + 3]) >= 0) {
          bytes += char(hex(s_[i_ + 2]) * 16 + hex(s_[i_ + 3]));
          i_ += 4;
          continue;
        }
        i_ = esc;
        expected("an escape \\\\, \\\", \\' or \\xHH (two hex digits)");
      }
      encode_one(page, bytes, what);
    }
  }

  // Plain text to the end of the line or a comment, without the spaces around it.
  std::string plain(const CodePage& page, const char* what) {
    // Backslashes have no special meaning here, unlike in quoted(). A value with a #, or with
    // spaces at its ends, needs quotes.
    skip_space();
    size_t stop = i_;
    while (stop < s_.size() && s_[stop] != '#') ++stop;
    while (stop > i_ && (s_[stop - 1] == ' ' || s_[stop - 1] == '\t')) --stop;
    // Both # and the space are single bytes in UTF-8, so `stop` never falls inside a well-formed
    // character.
    std::string bytes;
    while (i_ < stop) encode_one(page, bytes, what);
    return bytes;
  }

 private:
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The character at the cursor as one byte of the code page.
  void encode_one(const CodePage& page, std::string& bytes, const char* what) {
    // Decoding moves the cursor past the character; both failures put it back so that the column
    // marks the character itself.
    size_t start = i_;
    long c = cp::decode_utf8(s_, i_);
    if (c < 0) {
      i_ = start;
      fail("the text is not UTF-8 here");
    }
    int b = page.byte_of(char32_t(c));
    if (b < 0) {
      i_ = start;
      std::string shown;
      cp::append_utf8(shown, char32_t(c));
      fail("'" + shown + "' has no code in the code page of the " + what +
           " (write its byte as \\xHH)");
    }
    bytes += char(b);
  }

  // A view, not a copy: the text must outlive the Line.
  std::string_view s_;
  size_t i_ = 0;
};

// Writes the low byte first. A move to x 100 passes -101, which is 0xFF9B as a 16-bit word and is
// stored as 9B FF.
void put_word(std::vector<uint8_t>& out, long w) {
  uint16_t u = uint16_t(low16(w));
  out.push_back(uint8_t(u & 0xFF));
  out.push_back(uint8_t(u >> 8));
}

// Each line number serves twice: as the mark that the item was seen, and as the place named when
// it is repeated. A charset or name left out keeps its default, 0 or empty; format and height must
// be given.
struct Header {
  int format_line = 0;  // 0: not yet seen
  bool new_format = false;
  int height_line = 0, charset_line = 0, program_line = 0, name_line = 0;
  long height = 0, charset = 0;
  std::string program, name;
};

// A name of the new format: quoted or plain, no zero byte, at most `longest` bytes.
std::string name_value(Line& l, const CodePage& page, const char* what, size_t longest) {
  // Spaces are skipped before the position is taken, so an error about the finished name points at
  // its first character.
  size_t start = (l.skip_space(), l.pos());
  std::string bytes = l.peek('"') ? l.quoted('"', page, what) : l.plain(page, what);
  l.end();
  if (bytes.find('\0') != std::string::npos)
    throw Failure{start,
                  std::string("the ") + what + " holds a zero byte, which would end it early"};
  // The limit applies to code-page bytes, after escapes and conversion: "Дом" counts as 3, not as
  // its 6 bytes of UTF-8.
  if (bytes.size() > longest)
    throw Failure{start, std::string("the ") + what + " is " + std::to_string(bytes.size()) +
                             " bytes long: at most " + std::to_string(longest)};
  return bytes;
}

}  // namespace

std::string zo_dump_text(std::span<const uint8_t> b, const ZoVerdict& v) {
  return zo_dump_text(b, v, b.size());
}

// `file_length` appears in the heading and nowhere else; the reading is bounded by `b` and the
// verdict.
std::string zo_dump_text(std::span<const uint8_t> b, const ZoVerdict& v, uint64_t file_length) {
  std::string out = "# ZO picture of " + std::to_string(file_length) + " bytes\n";
  int items = sound_header_items(v);
  if (items > 0) {
    // A first word of zero marks the new format. In the old format that word is the height itself,
    // so `at` stays 0 there and the height is read from it.
    bool new_format = word_at(b, 0) == 0;
    size_t at = 0;
    line(out, new_format ? "format new" : "format old", 0);
    if (new_format) at = 2;
    if (items > 1) {
      line(out, "height " + std::to_string(word_at(b, at)), uint32_t(at));
      at += 2;
      if (new_format) {
        if (items > 2) line(out, "charset " + std::to_string(b[at]), uint32_t(at));
        ++at;
        if (items > 3) {
          // Kept beforehand because name_at moves `at` while the arguments of line() are being
          // evaluated.
          size_t name_start = at;
          line(out, "program " + quoted(name_at(b, at), program_page(), '"'), uint32_t(name_start));
        }
        if (items > 4) {
          size_t name_start = at;
          line(out, "name " + quoted(name_at(b, at), oem_page(), '"'), uint32_t(name_start));
        }
      } else if (items > 2) {
        line(out, "charset " + std::to_string(b[at]), uint32_t(at));
      }
    }
  }
  if (items == 5) {
    // In a faulty picture the dump stops before the faulty command, so the reads of two, four or
    // five bytes below stay within commands that validation has passed.
    size_t end = v.valid ? b.size() : v.command;
    size_t at = v.stream_start;
    while (at < end) {
      int16_t w = word_at(b, at);
      // Tested first, since a colour word is also positive and would otherwise be taken for a
      // draw. Word 32005 is colour 4.
      if (w >= 32001) {
        line(out, "colour " + std::to_string(w - 32001), uint32_t(at));
        at += 2;
        continue;
      }
      int16_t s = word_at(b, at + 2);
      // Coordinates are stored one higher than their value, which leaves the sign free to tell the
      // commands apart even at 0: x positive is a draw, x negative with y positive a move, both
      // negative a character.
      std::string x = std::to_string(magnitude(w) - 1), y = std::to_string(magnitude(s) - 1);
      if (w > 0) {
        // The minus is written by hand because a second word of -1 must come out as "-0"; as a
        // plain number it would lose its sign and not build back into the same word.
        line(out, "draw " + x + " " + (s < 0 ? "-" : "") + y, uint32_t(at));
        at += 4;
      } else if (s > 0) {
        line(out, "move " + x + " " + y, uint32_t(at));
        at += 4;
      } else {
        uint8_t code = b[at + 4];
        std::string_view ch(reinterpret_cast<const char*>(b.data()) + at + 4, 1);
        line(
            out,
            "char " + x + " " + y + " " + std::to_string(code) + " " + quoted(ch, oem_page(), '\''),
            uint32_t(at));
        at += 5;
      }
    }
  }
  // Written without a #, so zo_build_bytes stops at this line until somebody deletes it.
  if (!v.valid) out += "fault at offset " + std::to_string(v.offset) + ": " + v.text + "\n";
  return out;
}

bool zo_build_bytes(std::string_view text, std::vector<uint8_t>& bytes, ZoTextError& error) {
  bytes.clear();
  Header h;
  std::vector<uint8_t> stream;
  long commands = 0;
  int first_command_line = 0;
  int line_number = 0;
  // A byte-order mark that an editor may put first is no part of the text.
  size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;

  // The header's bytes, once it is complete; `at_line` is where the lack of an item is told.
  auto finish_header = [&](int at_line) -> bool {
    // The place is set before the checks, so `error` carries meaning only when the build returns
    // false.
    error.line = at_line;
    error.column = 1;
    if (!h.format_line) {
      error.message = "expected 'format old' or 'format new' before the first command";
      return false;
    }
    if (!h.height_line) {
      error.message = "the header has no 'height' line (199, 349 or 479) before the first command";
      return false;
    }
    // Nothing is put into `bytes` before both checks have passed, so a failure here leaves it
    // empty. An old-format header is 3 bytes; a new-format one is 7 plus the names.
    if (h.new_format) put_word(bytes, 0);
    put_word(bytes, h.height);
    bytes.push_back(uint8_t(h.charset));
    if (h.new_format) {
      bytes.insert(bytes.end(), h.program.begin(), h.program.end());
      bytes.push_back(0);
      bytes.insert(bytes.end(), h.name.begin(), h.name.end());
      bytes.push_back(0);
    }
    return true;
  };

  // Includes start == size, so an empty text still counts as one line. Without a further newline
  // `stop` is the size, and the next start lies past it and ends the loop.
  while (start <= text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view raw = text.substr(start, stop - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = stop + 1;
    ++line_number;
    Line l(raw);
    try {
      // Blank and comment lines have already been counted, so reported line numbers match those of
      // the editor.
      if (l.at_end()) continue;
      size_t key_at = l.pos();
      std::string key = l.word();
      if (key.empty()) l.expected(std::string("a keyword (") + kKeywords + ")");
      bool header_item = key == "format" || key == "height" || key == "charset" ||
                         key == "program" || key == "name";
      if (header_item && first_command_line)
        throw Failure{key_at, "'" + key +
                                  "' belongs to the header, before the first command (line " +
                                  std::to_string(first_command_line) + ")"};
      // The format has to be known first because it decides whether names are allowed.
      if (header_item && key != "format" && !h.format_line)
        throw Failure{key_at, "expected 'format old' or 'format new' before '" + key + "'"};
      auto once = [&](int& seen) {
        if (seen)
          throw Failure{key_at,
                        "a second '" + key + "' line; the first is line " + std::to_string(seen)};
        seen = line_number;
      };
      if (key == "format") {
        once(h.format_line);
        l.skip_space();
        size_t at = l.pos();
        std::string f = l.word();
        if (f != "old" && f != "new")
          throw Failure{at,
                        "expected old or new, found " + (f.empty() ? l.found() : "'" + f + "'")};
        h.new_format = f == "new";
        l.end();
      } else if (key == "height") {
        once(h.height_line);
        l.skip_space();
        size_t at = l.pos();
        std::string w = l.word();
        if (w == "cga") h.height = 199;
        else if (w == "ega") h.height = 349;
        else if (w == "vga") h.height = 479;
        else if (!w.empty())
          throw Failure{at, "expected 199, 349, 479, cga, ega or vga, found '" + w + "'"};
        else {
          // The range is wider than the three valid codes, so 480 gets the message that lists
          // them, while 100000 gets the one about the range.
          h.height = l.number(0, 99999, "the screen height code");
          if (h.height != 199 && h.height != 349 && h.height != 479)
            throw Failure{at, "the screen height code " + std::to_string(h.height) +
                                  " is not one of 199 (CGA), 349 (EGA) and 479 (VGA)"};
        }
        l.end();
      } else if (key == "charset") {
        once(h.charset_line);
        h.charset = l.number(0, 2, "the character-set byte");
        l.end();
      } else if (key == "program" || key == "name") {
        if (!h.new_format)
          throw Failure{key_at, "an old-format picture has no names; write 'format new' (line " +
                                    std::to_string(h.format_line) + ") to give it names"};
        if (key == "program") {
          once(h.program_line);
          h.program = name_value(l, program_page(), "program name", 9);
        } else {
          once(h.name_line);
          h.name = name_value(l, oem_page(), "picture name", 63);
        }
      } else if (key == "colour" || key == "color") {
        // The first command closes the header before its own values are read, so a missing height
        // is told before a bad value on this line.
        if (!first_command_line) {
          if (!finish_header(line_number)) return false;
          first_command_line = line_number;
        }
        put_word(stream, 32001 + l.number(0, 15, "the colour index"));
        l.end();
        ++commands;
      } else if (key == "move" || key == "draw" || key == "char") {
        if (!first_command_line) {
          if (!finish_header(line_number)) return false;
          first_command_line = line_number;
        }
        bool up = false;
        const std::string of = key == "char" ? " of the character" : " of the " + key;
        // A draw's x ends at 31999, stored as 32000, because 32001 is where the colour words
        // begin. A move or character stores x negated, so it can go up to 32000.
        long x = l.number(0, key == "draw" ? 31999 : 32000, "x" + of);
        long y = l.number(0, 24000, "y" + of, key == "draw" ? &up : nullptr);
        if (key == "draw") {
          put_word(stream, x + 1);
          // "draw 300 -400" stores 301 and -401; "-0" stores -1.
          put_word(stream, up ? -(y + 1) : y + 1);
        } else if (key == "move") {
          put_word(stream, -(x + 1));
          put_word(stream, y + 1);
        } else {
          // -1 means that no number was given. Number and quoted character may stand alone or
          // together, number first, with a space between them.
          long code = -1;
          size_t code_at = (l.skip_space(), l.pos());
          if (!l.peek('\'')) code = l.number(32, 255, "the character code");
          if (l.peek('\'')) {
            size_t ch_at = l.pos();
            std::string ch = l.quoted('\'', oem_page(), "character");
            // One character becomes one byte, so the size rejects both '' and 'AB'.
            if (ch.size() != 1) throw Failure{ch_at, "expected one character between the quotes"};
            long given = static_cast<unsigned char>(ch[0]);
            // Needed because an escape such as '\x1f' can give a code below the range that
            // number() enforces.
            if (given < 32)
              throw Failure{ch_at, "the character code is " + std::to_string(given) +
                                       ", out of range: expected 32..255"};
            if (code >= 0 && code != given)
              throw Failure{code_at, "the code " + std::to_string(code) + " and the character " +
                                         "(code " + std::to_string(given) + ") disagree"};
            code = given;
          }
          put_word(stream, -(x + 1));
          put_word(stream, -(y + 1));
          stream.push_back(uint8_t(code));
        }
        // The words are already in `stream` when this check can fail; that does no harm, as a
        // failure abandons the whole build.
        l.end();
        ++commands;
      } else if (key == "fault") {
        throw Failure{key_at,
                      "the dumped file was not valid from here on; a faulty picture is not "
                      "built (delete this line to build what comes before it)"};
      } else {
        throw Failure{key_at, "unknown keyword '" + key + "': expected " + kKeywords};
      }
    } catch (const Failure& f) {
      error.line = line_number;
      error.column = l.column_of(f.at);
      error.message = f.message;
      // The header may have been written by an earlier command, and a failed build must return no
      // bytes.
      bytes.clear();
      return false;
    }
  }
  // With no command in the text the header has not been written yet, so it is done here. The
  // messages are then replaced, as there is no first command to speak of.
  if (!first_command_line && !finish_header(h.format_line ? h.format_line : 1)) {
    if (!h.format_line) error.message = "the text has no 'format old' or 'format new' line";
    else if (!h.height_line) error.message = "the header has no 'height' line (199, 349 or 479)";
    bytes.clear();
    return false;
  }
  // A new-format header may stand without commands, so this applies to the old format alone.
  if (!h.new_format && commands == 0) {
    error.line = h.format_line;
    error.column = 1;
    error.message =
        "an old-format picture needs at least one command (its header alone is "
        "too short to be a valid file)";
    bytes.clear();
    return false;
  }
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  return true;
}
