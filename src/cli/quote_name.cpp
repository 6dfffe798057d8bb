// Shows names and texts from outside without their control characters: escaped, readable,
// and reversible.
#include "cli/quote_name.h"

#include <cstddef>
#include <cstdint>

namespace {

// The length of the printable UTF-8 character at text[i]: 0 for a control (C0, DEL, C1)
// or a byte that does not begin a whole, shortest-form sequence.
size_t printable_at(std::string_view text, size_t i) {
  // Bytes are compared as unsigned values; where char is signed, 0xC3 would otherwise be negative
  // and fall below 0x80.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t c = byte(i);
  if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
  // C0 and C1 could only begin overlong forms of ASCII, F5 and up would pass U+10FFFF, and 80..BF
  // only continue a sequence, so all of these get length 0.
  const size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
  // A sequence cut off by the end of the text is refused before its later bytes are read. Past
  // this line len is at least 2, so byte(i + 1) exists.
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const uint8_t d = byte(i + 1);
  if (c == 0xC2 && d <= 0x9F) return 0;                               // C1 controls
  if (c == 0xE0 && d < 0xA0) return 0;                                // overlong
  if (c == 0xED && d >= 0xA0) return 0;                               // surrogates
  if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) return 0;  // overlong, beyond U+10FFFF
  return len;
}

void escape_byte(std::string& out, uint8_t c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  // Three digits are written even for small values, so a digit that follows in the name is not
  // taken into the escape: 0x9B gives 2, 3 and 3, hence \233.
  out += '\\';
  out += char('0' + (c >> 6));
  out += char('0' + ((c >> 3) & 7));
  out += char('0' + (c & 7));
}

// A quote or backslash does not call for quoting by itself: it's stays as it is.
bool needs_quotes(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    const size_t n = printable_at(name, i);
    if (n == 0) return true;
    i += n;
  }
  return false;
}

}  // namespace

std::string quote_name(std::string_view name) {
  if (!needs_quotes(name)) return std::string(name);
  std::string out = "$'";
  for (size_t i = 0; i < name.size();) {
    const size_t n = printable_at(name, i);
    if (n == 0) {
      escape_byte(out, static_cast<uint8_t>(name[i]));
      // Only one byte is passed, so the scan starts afresh at the next: after a refused C2, the 9B
      // behind it is judged and escaped on its own.
      ++i;
      continue;
    }
    if (name[i] == '\'' || name[i] == '\\') out += '\\';
    out.append(name, i, n);
    i += n;
  }
  return out + "'";
}

std::string escape_text(std::string_view text, bool keep_newlines) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = printable_at(text, i);
    if (n == 0 && !(keep_newlines && text[i] == '\n')) {
      escape_byte(out, static_cast<uint8_t>(text[i]));
      ++i;
      continue;
    }
    // n is 0 here only for a kept newline; taking one byte copies it and keeps the loop moving.
    const size_t take = n ? n : 1;
    out.append(text, i, take);
    i += take;
  }
  return out;
}
