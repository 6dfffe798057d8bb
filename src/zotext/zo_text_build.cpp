// The build: the text form read line by line into a picture's bytes, each keyword by its
// own reader, every value checked against the ranges of the format.
#include "zotext/zo_text_build.h"

#include <cstddef>

#include "platform/catalogue.h"
#include "platform/types.h"
#include "zotext/zo_codepages.h"
#include "zotext/zo_text_line.h"

using zo_text::to_translate;

namespace {

// The numbers of the lines, each with its messages naming it.
// clang-format off
const ZoNumber kHeightCode = {0, 99999,
    to_translate("expected the screen height code (%ld..%ld), found %s"),
    to_translate("the screen height code is %s, out of range: expected %ld..%ld")};
const ZoNumber kCharset = {0, 2,
    to_translate("expected the character-set byte (%ld..%ld), found %s"),
    to_translate("the character-set byte is %s, out of range: expected %ld..%ld")};
const ZoNumber kColour = {0, 15,
    to_translate("expected the colour index (%ld..%ld), found %s"),
    to_translate("the colour index is %s, out of range: expected %ld..%ld")};
const ZoNumber kDrawX = {0, 31999,
    to_translate("expected x of the draw (%ld..%ld), found %s"),
    to_translate("x of the draw is %s, out of range: expected %ld..%ld")};
const ZoNumber kDrawY = {0, 24000,
    to_translate("expected y of the draw (%ld..%ld), found %s"),
    to_translate("y of the draw is %s, out of range: expected %ld..%ld")};
const ZoNumber kMoveX = {0, 32000,
    to_translate("expected x of the move (%ld..%ld), found %s"),
    to_translate("x of the move is %s, out of range: expected %ld..%ld")};
const ZoNumber kMoveY = {0, 24000,
    to_translate("expected y of the move (%ld..%ld), found %s"),
    to_translate("y of the move is %s, out of range: expected %ld..%ld")};
const ZoNumber kCharX = {0, 32000,
    to_translate("expected x of the character (%ld..%ld), found %s"),
    to_translate("x of the character is %s, out of range: expected %ld..%ld")};
const ZoNumber kCharY = {0, 24000,
    to_translate("expected y of the character (%ld..%ld), found %s"),
    to_translate("y of the character is %s, out of range: expected %ld..%ld")};
const ZoNumber kCharCode = {32, 255,
    to_translate("expected the character code (%ld..%ld), found %s"),
    to_translate("the character code is %s, out of range: expected %ld..%ld")};

// The text items: the two names and a command's character, with the messages naming them.
const ZoTextItem kProgramName = {
    to_translate("the closing \" of the program name is missing"),
    to_translate("'%s' has no code in the code page of the program name (write its byte as \\xHH)")};
const ZoTextItem kPictureName = {
    to_translate("the closing \" of the picture name is missing"),
    to_translate("'%s' has no code in the code page of the picture name (write its byte as \\xHH)")};
const ZoTextItem kCharacter = {
    to_translate("the closing ' of the character is missing"),
    to_translate("'%s' has no code in the code page of the character (write its byte as \\xHH)")};
// clang-format on

// A name of the new format, its item and the messages about its bytes.
struct Name {
  const ZoTextItem& item;
  size_t longest;
  const char* zero_byte;  // "the NAME holds a zero byte, ..."
  const char* too_long;   // "the NAME is %llu bytes long: at most %llu"
};
const Name kProgram = {kProgramName, 9,
                       to_translate("the program name holds a zero byte, which would end it early"),
                       to_translate("the program name is %llu bytes long: at most %llu")};
const Name kPicture = {kPictureName, 63,
                       to_translate("the picture name holds a zero byte, which would end it early"),
                       to_translate("the picture name is %llu bytes long: at most %llu")};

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

// What the messages' numbers of lines and bytes are printed as (%llu on every system).
unsigned long long line_number(uint64_t line) { return static_cast<unsigned long long>(line); }
unsigned long long count(size_t n) { return static_cast<unsigned long long>(n); }

// A header item may stand once.
void once(Builder& b, uint64_t& seen) {
  if (seen)
    fail_at_key(b, zo_message("a second '%s' line; the first is line %llu", b.key.c_str(),
                              line_number(seen)));
  seen = b.line;
}

void put_word(std::vector<uint8_t>& out, long w) {
  uint16_t u = uint16_t(low16(w));
  out.push_back(uint8_t(u & 0xFF));
  out.push_back(uint8_t(u >> 8));
}

// A name of the new format: quoted or plain, no zero byte, at most `longest` bytes.
std::string name_value(ZoLine& l, const ZoCodePage& page, const Name& name) {
  size_t start = (l.skip_space(), l.pos());
  std::string bytes = l.peek('"') ? l.quoted('"', page, name.item) : l.plain(page, name.item);
  l.end();
  if (bytes.find('\0') != std::string::npos)
    throw ZoLineFailure{start, catalogue::text(name.zero_byte)};
  if (bytes.size() > name.longest)
    throw ZoLineFailure{start, zo_message(name.too_long, count(bytes.size()), count(name.longest))};
  return bytes;
}

void read_format(Builder& b, ZoLine& l) {
  once(b, b.h.format_line);
  l.skip_space();
  size_t at = l.pos();
  std::string f = l.word();
  if (f != "old" && f != "new")
    throw ZoLineFailure{at, zo_message("expected old or new, found %s",
                                       (f.empty() ? l.found() : "'" + f + "'").c_str())};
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
    throw ZoLineFailure{
        at, zo_message("expected 199, 349, 479, cga, ega or vga, found '%s'", w.c_str())};
  else {
    b.h.height = l.number(kHeightCode);
    if (b.h.height != 199 && b.h.height != 349 && b.h.height != 479)
      throw ZoLineFailure{
          at, zo_message("the screen height code %ld is not one of 199 (CGA), 349 (EGA) and 479 "
                         "(VGA)",
                         b.h.height)};
  }
  l.end();
}

void read_charset(Builder& b, ZoLine& l) {
  once(b, b.h.charset_line);
  b.h.charset = l.number(kCharset);
  l.end();
}

// The names belong to the new format only.
void need_new_format(const Builder& b) {
  if (!b.h.new_format)
    fail_at_key(b, zo_message("an old-format picture has no names; write 'format new' (line "
                              "%llu) to give it names",
                              line_number(b.h.format_line)));
}

void read_program(Builder& b, ZoLine& l) {
  need_new_format(b);
  once(b, b.h.program_line);
  b.h.program = name_value(l, zo_program_page(), kProgram);
}

void read_name(Builder& b, ZoLine& l) {
  need_new_format(b);
  once(b, b.h.name_line);
  b.h.name = name_value(l, zo_oem_page(), kPicture);
}

void read_colour(Builder& b, ZoLine& l) {
  put_word(b.stream, 32001 + l.number(kColour));
  l.end();
}

void read_draw(Builder& b, ZoLine& l) {
  bool up = false;
  long x = l.number(kDrawX);
  long y = l.number(kDrawY, &up);
  put_word(b.stream, x + 1);
  put_word(b.stream, up ? -(y + 1) : y + 1);
  l.end();
}

void read_move(Builder& b, ZoLine& l) {
  long x = l.number(kMoveX);
  long y = l.number(kMoveY);
  put_word(b.stream, -(x + 1));
  put_word(b.stream, y + 1);
  l.end();
}

// The code of a character: its number, its character between quotes, or both when they
// agree.
long char_code(ZoLine& l) {
  long code = -1;
  size_t code_at = (l.skip_space(), l.pos());
  if (!l.peek('\'')) code = l.number(kCharCode);
  if (!l.peek('\'')) return code;
  size_t ch_at = l.pos();
  std::string ch = l.quoted('\'', zo_oem_page(), kCharacter);
  if (ch.size() != 1)
    throw ZoLineFailure{ch_at, catalogue::text("expected one character between the quotes")};
  long given = static_cast<unsigned char>(ch[0]);
  if (given < 32) throw ZoLineFailure{ch_at, zo_out_of_range(kCharCode, std::to_string(given))};
  if (code >= 0 && code != given)
    throw ZoLineFailure{
        code_at, zo_message("the code %ld and the character (code %ld) disagree", code, given)};
  return given;
}

void read_char(Builder& b, ZoLine& l) {
  long x = l.number(kCharX);
  long y = l.number(kCharY);
  long code = char_code(l);
  put_word(b.stream, -(x + 1));
  put_word(b.stream, -(y + 1));
  b.stream.push_back(uint8_t(code));
  l.end();
}

// The last line of a dump of a faulty file.
void read_fault(Builder& b, ZoLine&) {
  fail_at_key(b, catalogue::text("the dumped file was not valid from here on; a faulty picture "
                                 "is not built (delete this line to build what comes before it)"));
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

const Keyword* keyword_of(const std::string& word) {
  for (const Keyword& k : keywords)
    if (word == k.word) return &k;
  return nullptr;
}

// Before a header item: no command yet, and the format first. Before the first command:
// the header's two items that have no default.
void check_order(Builder& b, const Keyword& k) {
  if (k.part == Part::header && b.first_command_line)
    fail_at_key(b, zo_message("'%s' belongs to the header, before the first command (line %llu)",
                              b.key.c_str(), line_number(b.first_command_line)));
  if (k.part == Part::header && b.key != "format" && !b.h.format_line)
    fail_at_key(b, zo_message("expected 'format old' or 'format new' before '%s'", b.key.c_str()));
  if (k.part != Part::command || b.first_command_line) return;
  if (!b.h.format_line)
    throw ZoLineFailure{
        0, catalogue::text("expected 'format old' or 'format new' before the first command")};
  if (!b.h.height_line)
    throw ZoLineFailure{0, catalogue::text("the header has no 'height' line (199, 349 or 479) "
                                           "before the first command")};
  b.first_command_line = b.line;
}

// One line that is not blank: its keyword, in its place, read by its reader.
void read_line(Builder& b, ZoLine& l) {
  b.key_at = l.pos();
  b.key = l.word();
  if (b.key.empty())
    l.expected(
        to_translate("expected a keyword (format, height, charset, program, name, colour, "
                     "move, draw or char), found %s"));
  const Keyword* k = keyword_of(b.key);
  if (k == nullptr)
    fail_at_key(b, zo_message("unknown keyword '%s': expected format, height, charset, program, "
                              "name, colour, move, draw or char",
                              b.key.c_str()));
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
  if (!b.h.format_line) return catalogue::text("the text has no 'format old' or 'format new' line");
  if (!b.h.height_line) return catalogue::text("the header has no 'height' line (199, 349 or 479)");
  if (!b.h.new_format && b.stream.empty())
    return catalogue::text(
        "an old-format picture needs at least one command (its header alone is too short to be a "
        "valid file)");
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
