// Reading the items of one line of the text form, with the place and reason of a bad one.
#include "zotext/zo_text_line.h"

#include <cstdarg>
#include <cstdio>

#include "platform/catalogue.h"
#include "platform/codepage.h"

using zo_text::to_translate;

namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The text is formatted twice: once into nothing to learn its length, then into a string of that
// size. The first pass uses up its argument list, so the second needs its own copy. The
// catalogue's text serves as the format, so it must take the same arguments as the English one.
std::string zo_message(const char* format, ...) {
  const char* text = catalogue::text(format);
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, text, args);
  va_end(args);
  std::string message(length > 0 ? size_t(length) : 0, '\0');
  if (length > 0) std::vsnprintf(message.data(), message.size() + 1, text, again);
  va_end(again);
  return message;
}

std::string zo_out_of_range(const ZoNumber& n, const std::string& written) {
  return zo_message(n.out_of_range, written.c_str(), n.lo, n.hi);
}

// Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: in "Дом x" the x is
// at byte 7 but in column 5.
uint64_t ZoLine::column_of(size_t at) const {
  uint64_t col = 1;
  for (size_t k = 0; k < at && k < s_.size(); ++k)
    col += (static_cast<unsigned char>(s_[k]) & 0xC0) != 0x80;
  return col;
}

void ZoLine::skip_space() {
  while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
}

bool ZoLine::at_end() {
  skip_space();
  return i_ == s_.size() || s_[i_] == '#';
}

std::string ZoLine::found() const {
  if (i_ == s_.size() || s_[i_] == '#') return catalogue::text("the end of the line");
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

// The failure is placed at the current position, so callers that have read ahead set i_ back
// first.
void ZoLine::fail(const std::string& message) const { throw ZoLineFailure{i_, message}; }

void ZoLine::expected(const char* format) const { fail(zo_message(format, found().c_str())); }

// Gives an empty string when no letter stands here; read_height relies on that to try a number
// next.
std::string ZoLine::word() {
  skip_space();
  size_t start = i_;
  while (i_ < s_.size() && ((s_[i_] >= 'a' && s_[i_] <= 'z') || (s_[i_] >= 'A' && s_[i_] <= 'Z')))
    ++i_;
  std::string w(s_.substr(start, i_ - start));
  for (char& c : w) c = char(c | 0x20);
  return w;
}

long ZoLine::number(const ZoNumber& n, bool* negative) {
  skip_space();
  size_t start = i_;
  bool minus = false;
  // A minus is taken only from callers that ask for the sign. It is reported apart from the value,
  // which keeps "-0" distinct from "0": read_draw turns them into the words -1 and 1.
  if (i_ < s_.size() && s_[i_] == '-' && negative != nullptr) {
    minus = true;
    ++i_;
  }
  size_t digits = i_;
  long v = 0;
  while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
    // Further digits are passed over once v reaches 100000000, so v stays below 1000000000 and
    // fits a 32-bit long, yet is still too large for the range check below.
    if (v < 100000000) v = v * 10 + (s_[i_] - '0');
    ++i_;
  }
  // A number must end at a space, a tab, a comment or the end of the line, so "12a" is refused
  // whole, not read as 12.
  if (i_ == digits || (i_ < s_.size() && s_[i_] != ' ' && s_[i_] != '\t' && s_[i_] != '#')) {
    i_ = start;
    fail(zo_message(n.expected, n.lo, n.hi, found().c_str()));
  }
  if (v < n.lo || v > n.hi) {
    std::string written(s_.substr(start, i_ - start));
    i_ = start;
    fail(zo_out_of_range(n, written));
  }
  if (negative) *negative = minus;
  return v;
}

void ZoLine::end() {
  if (!at_end()) expected(to_translate("expected the end of the line, found %s"));
}

bool ZoLine::peek(char c) {
  skip_space();
  return i_ < s_.size() && s_[i_] == c;
}

std::string ZoLine::quoted(char quote, const ZoCodePage& page, const ZoTextItem& item) {
  // The caller has already seen the opening quote with peek(). Its place is kept because an
  // unclosed text is reported there, not at the end of the line.
  size_t open = i_++;
  std::string bytes;
  for (;;) {
    if (i_ >= s_.size()) {
      i_ = open;
      fail(catalogue::text(item.unclosed));
    }
    char ch = s_[i_];
    if (ch == quote) {
      ++i_;
      return bytes;
    }
    if (ch == '\\') {
      size_t esc = i_;
      char next = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
      if (next == '\\' || next == '"' || next == '\'') {
        bytes += next;
        i_ += 2;
        continue;
      }
      // The byte goes in as written, past the code page: \x9f gives 9 * 16 + 15 = 159. Even \x00
      // is accepted here; name_value refuses it in names.
      if (next == 'x' && i_ + 3 < s_.size() && hex(s_[i_ + 2]) >= 0 && hex(s_[i_ + 3]) >= 0) {
        bytes += char(hex(s_[i_ + 2]) * 16 + hex(s_[i_ + 3]));
        i_ += 4;
        continue;
      }
      i_ = esc;
      expected(
          to_translate("expected an escape \\\\, \\\", \\' or \\xHH (two hex digits), found %s"));
    }
    encode_one(page, bytes, item);
  }
}

// Backslashes are ordinary characters here, and a # ends the text, so a name containing # has to
// be quoted.
std::string ZoLine::plain(const ZoCodePage& page, const ZoTextItem& item) {
  skip_space();
  size_t stop = i_;
  while (stop < s_.size() && s_[stop] != '#') ++stop;
  while (stop > i_ && (s_[stop - 1] == ' ' || s_[stop - 1] == '\t')) --stop;
  std::string bytes;
  while (i_ < stop) encode_one(page, bytes, item);
  return bytes;
}

void ZoLine::encode_one(const ZoCodePage& page, std::string& bytes, const ZoTextItem& item) {
  size_t start = i_;
  long c = cp::decode_utf8(s_, i_);
  if (c < 0) {
    i_ = start;
    fail(catalogue::text("the text is not UTF-8 here"));
  }
  int b = page.byte_of(char32_t(c));
  if (b < 0) {
    i_ = start;
    std::string shown;
    cp::append_utf8(shown, char32_t(c));
    fail(zo_message(item.no_code, shown.c_str()));
  }
  bytes += char(b);
}
