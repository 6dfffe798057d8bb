// The build: the text form read line by line into a picture's bytes, each keyword by its
// own reader, every value checked against the ranges of the format.
#include "zotext/zo_text_build.h"

#include <cstddef>

#include "platform/types.h"
#include "zotext/zo_codepages.h"
#include "zotext/zo_text_line.h"

namespace {

struct Header {
  uint64_t format_line = 0;  // 0: not yet seen
  bool new_format = false;
  uint64_t height_line = 0, charset_line = 0, program_line = 0, name_line = 0;
  long height = 0, charset = 0;
  std::string program, name;
};

// What the lines read so far have built, and where the current line's keyword stands.
struct Builder {
  Header h;
  std::vector<uint8_t> stream;
  uint64_t line = 0, first_command_line = 0;  // 0: no command yet
  std::string key;
  size_t key_at = 0;
};

[[noreturn]] void fail_at_key(const Builder& b, const std::string& message) {
  throw ZoLineFailure{b.key_at, message};
}

// A header item may stand once.
void once(Builder& b, uint64_t& seen) {
  if (seen)
    fail_at_key(b, "a second '" + b.key + "' line; the first is line " + std::to_string(seen));
  seen = b.line;
}

void put_word(std::vector<uint8_t>& out, long w) {
  uint16_t u = uint16_t(low16(w));
  out.push_back(uint8_t(u & 0xFF));
  out.push_back(uint8_t(u >> 8));
}

// A name of the new format: quoted or plain, no zero byte, at most `longest` bytes.
std::string name_value(ZoLine& l, const ZoCodePage& page, const char* what, size_t longest) {
  size_t start = (l.skip_space(), l.pos());
  std::string bytes = l.peek('"') ? l.quoted('"', page, what) : l.plain(page, what);
  l.end();
  if (bytes.find('\0') != std::string::npos)
    throw ZoLineFailure{
        start, std::string("the ") + what + " holds a zero byte, which would end it early"};
  if (bytes.size() > longest)
    throw ZoLineFailure{start, std::string("the ") + what + " is " + std::to_string(bytes.size()) +
                                   " bytes long: at most " + std::to_string(longest)};
  return bytes;
}

void read_format(Builder& b, ZoLine& l) {
  once(b, b.h.format_line);
  l.skip_space();
  size_t at = l.pos();
  std::string f = l.word();
  if (f != "old" && f != "new")
    throw ZoLineFailure{at,
                        "expected old or new, found " + (f.empty() ? l.found() : "'" + f + "'")};
  b.h.new_format = f == "new";
  l.end();
}

void read_height(Builder& b, ZoLine& l) {
  once(b, b.h.height_line);
  l.skip_space();
  size_t at = l.pos();
  std::string w = l.word();
  if (w == "cga") b.h.height = 199;
  else if (w == "ega") b.h.height = 349;
  else if (w == "vga") b.h.height = 479;
  else if (!w.empty())
    throw ZoLineFailure{at, "expected 199, 349, 479, cga, ega or vga, found '" + w + "'"};
  else {
    b.h.height = l.number(0, 99999, "the screen height code");
    if (b.h.height != 199 && b.h.height != 349 && b.h.height != 479)
      throw ZoLineFailure{at, "the screen height code " + std::to_string(b.h.height) +
                                  " is not one of 199 (CGA), 349 (EGA) and 479 (VGA)"};
  }
  l.end();
}

void read_charset(Builder& b, ZoLine& l) {
  once(b, b.h.charset_line);
  b.h.charset = l.number(0, 2, "the character-set byte");
  l.end();
}

// The names belong to the new format only.
void need_new_format(const Builder& b) {
  if (!b.h.new_format)
    fail_at_key(b, "an old-format picture has no names; write 'format new' (line " +
                       std::to_string(b.h.format_line) + ") to give it names");
}

void read_program(Builder& b, ZoLine& l) {
  need_new_format(b);
  once(b, b.h.program_line);
  b.h.program = name_value(l, zo_program_page(), "program name", 9);
}

void read_name(Builder& b, ZoLine& l) {
  need_new_format(b);
  once(b, b.h.name_line);
  b.h.name = name_value(l, zo_oem_page(), "picture name", 63);
}

void read_colour(Builder& b, ZoLine& l) {
  put_word(b.stream, 32001 + l.number(0, 15, "the colour index"));
  l.end();
}

void read_draw(Builder& b, ZoLine& l) {
  bool up = false;
  long x = l.number(0, 31999, "x of the draw");
  long y = l.number(0, 24000, "y of the draw", &up);
  put_word(b.stream, x + 1);
  put_word(b.stream, up ? -(y + 1) : y + 1);
  l.end();
}

void read_move(Builder& b, ZoLine& l) {
  long x = l.number(0, 32000, "x of the move");
  long y = l.number(0, 24000, "y of the move");
  put_word(b.stream, -(x + 1));
  put_word(b.stream, y + 1);
  l.end();
}

// The code of a character: its number, its character between quotes, or both when they
// agree.
long char_code(ZoLine& l) {
  long code = -1;
  size_t code_at = (l.skip_space(), l.pos());
  if (!l.peek('\'')) code = l.number(32, 255, "the character code");
  if (!l.peek('\'')) return code;
  size_t ch_at = l.pos();
  std::string ch = l.quoted('\'', zo_oem_page(), "character");
  if (ch.size() != 1) throw ZoLineFailure{ch_at, "expected one character between the quotes"};
  long given = static_cast<unsigned char>(ch[0]);
  if (given < 32)
    throw ZoLineFailure{ch_at, "the character code is " + std::to_string(given) +
                                   ", out of range: expected 32..255"};
  if (code >= 0 && code != given)
    throw ZoLineFailure{code_at, "the code " + std::to_string(code) + " and the character " +
                                     "(code " + std::to_string(given) + ") disagree"};
  return given;
}

void read_char(Builder& b, ZoLine& l) {
  long x = l.number(0, 32000, "x of the character");
  long y = l.number(0, 24000, "y of the character");
  long code = char_code(l);
  put_word(b.stream, -(x + 1));
  put_word(b.stream, -(y + 1));
  b.stream.push_back(uint8_t(code));
  l.end();
}

// The last line of a dump of a faulty file.
void read_fault(Builder& b, ZoLine&) {
  fail_at_key(b,
              "the dumped file was not valid from here on; a faulty picture is not built "
              "(delete this line to build what comes before it)");
}

// Where a keyword's line may stand: among the header items before the first command, among
// the commands, or nowhere (a dump's fault line, told as such).
enum class Part { header, command, other };

struct Keyword {
  const char* word;
  Part part;
  void (*read)(Builder&, ZoLine&);
};

// clang-format off
const Keyword keywords[] = {
    {"format",  Part::header,  read_format},
    {"height",  Part::header,  read_height},
    {"charset", Part::header,  read_charset},
    {"program", Part::header,  read_program},
    {"name",    Part::header,  read_name},
    {"colour",  Part::command, read_colour},
    {"color",   Part::command, read_colour},
    {"move",    Part::command, read_move},
    {"draw",    Part::command, read_draw},
    {"char",    Part::command, read_char},
    {"fault",   Part::other,   read_fault},
};
// clang-format on
// The keywords as the messages name them.
const char* const kKeywords = "format, height, charset, program, name, colour, move, draw or char";

const Keyword* keyword_of(const std::string& word) {
  for (const Keyword& k : keywords)
    if (word == k.word) return &k;
  return nullptr;
}

// Before a header item: no command yet, and the format first. Before the first command:
// the header's two items that have no default.
void check_order(Builder& b, const Keyword& k) {
  if (k.part == Part::header && b.first_command_line)
    fail_at_key(b, "'" + b.key + "' belongs to the header, before the first command (line " +
                       std::to_string(b.first_command_line) + ")");
  if (k.part == Part::header && b.key != "format" && !b.h.format_line)
    fail_at_key(b, "expected 'format old' or 'format new' before '" + b.key + "'");
  if (k.part != Part::command || b.first_command_line) return;
  if (!b.h.format_line)
    throw ZoLineFailure{0, "expected 'format old' or 'format new' before the first command"};
  if (!b.h.height_line)
    throw ZoLineFailure{
        0, "the header has no 'height' line (199, 349 or 479) before the first command"};
  b.first_command_line = b.line;
}

// One line that is not blank: its keyword, in its place, read by its reader.
void read_line(Builder& b, ZoLine& l) {
  b.key_at = l.pos();
  b.key = l.word();
  if (b.key.empty()) l.expected(std::string("a keyword (") + kKeywords + ")");
  const Keyword* k = keyword_of(b.key);
  if (k == nullptr) fail_at_key(b, "unknown keyword '" + b.key + "': expected " + kKeywords);
  check_order(b, *k);
  k->read(b, l);
}

void put_header(const Header& h, std::vector<uint8_t>& out) {
  if (h.new_format) put_word(out, 0);
  put_word(out, h.height);
  out.push_back(uint8_t(h.charset));
  if (!h.new_format) return;
  out.insert(out.end(), h.program.begin(), h.program.end());
  out.push_back(0);
  out.insert(out.end(), h.name.begin(), h.name.end());
  out.push_back(0);
}

// What the whole text lacks, or null.
const char* missing(const Builder& b) {
  if (!b.h.format_line) return "the text has no 'format old' or 'format new' line";
  if (!b.h.height_line) return "the header has no 'height' line (199, 349 or 479)";
  if (!b.h.new_format && b.stream.empty())
    return "an old-format picture needs at least one command (its header alone is too short "
           "to be a valid file)";
  return nullptr;
}

}  // namespace

bool zo_build_bytes(std::string_view text, std::vector<uint8_t>& bytes, ZoTextError& error) {
  bytes.clear();
  Builder b;
  // A byte-order mark that an editor may put first is no part of the text.
  size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (start <= text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view raw = text.substr(start, stop - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = stop + 1;
    ++b.line;
    ZoLine l(raw);
    try {
      if (!l.at_end()) read_line(b, l);
    } catch (const ZoLineFailure& f) {
      error.line = b.line;
      error.column = l.column_of(f.at);
      error.message = f.message;
      return false;
    }
  }
  if (const char* lack = missing(b)) {
    error.line = b.h.format_line ? b.h.format_line : 1;
    error.column = 1;
    error.message = lack;
    return false;
  }
  put_header(b.h, bytes);
  bytes.insert(bytes.end(), b.stream.begin(), b.stream.end());
  return true;
}
