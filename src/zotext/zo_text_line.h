// One line of the text form, read item by item: words, numbers in ranges, quoted and plain
// text in a code page. A bad item throws a ZoLineFailure that says where and what.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "zotext/zo_codepages.h"

struct ZoLineFailure {
  size_t at;  // byte in the line
  std::string message;
};

namespace zo_text {
// Marks a message's format for the translation template (scripts/make-pot) where it is
// written down as data; it is looked up in the catalogue only when the message is made.
constexpr const char* to_translate(const char* text) { return text; }
}  // namespace zo_text

// A message in the chosen language: `format` looked up in the catalogue, then filled in.
std::string zo_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number an item holds, lo..hi, with the two messages about it, each a whole sentence
// that names the item as its language must:
//   expected: "expected ITEM (%ld..%ld), found %s" (lo, hi, what stands there);
//   out_of_range: "ITEM is %s, out of range: expected %ld..%ld" (as written, lo, hi).
struct ZoNumber {
  long lo, hi;
  const char* expected;
  const char* out_of_range;
};

// The out_of_range message of `n` for the value as written.
std::string zo_out_of_range(const ZoNumber& n, const std::string& written);

// The messages about a quoted or plain text item, each naming the item:
//   unclosed: "the closing QUOTE of ITEM is missing";
//   no_code: "'%s' has no code in the code page of ITEM (write its byte as \xHH)".
struct ZoTextItem {
  const char* unclosed;
  const char* no_code;
};

class ZoLine {
 public:
  explicit ZoLine(std::string_view text) : s_(text) {}

  size_t pos() const { return i_; }
  // The 1-based column, in characters, of byte `at`.
  uint64_t column_of(size_t at) const;

  void skip_space();
  // Nothing but spaces and perhaps a comment is left.
  bool at_end();

  // What stands at the cursor, for messages: the next word-like run between quotes, or
  // the line's end, in the chosen language.
  std::string found() const;

  [[noreturn]] void fail(const std::string& message) const;
  // Fails with `format` (one %s: what stands at the cursor) in the chosen language.
  [[noreturn]] void expected(const char* format) const;

  // A run of letters, in lower case; empty when none stands at the cursor.
  std::string word();
  // A decimal number n.lo..n.hi, with an optional minus sign where `negative` is given.
  long number(const ZoNumber& n, bool* negative = nullptr);
  // The end of the line, or a comment.
  void end();
  bool peek(char c);

  // Text between `quote`s with escapes, as bytes of the code page; the cursor is on the
  // opening quote.
  std::string quoted(char quote, const ZoCodePage& page, const ZoTextItem& item);
  // Plain text to the end of the line or a comment, without the spaces around it.
  std::string plain(const ZoCodePage& page, const ZoTextItem& item);

 private:
  // The character at the cursor as one byte of the code page.
  void encode_one(const ZoCodePage& page, std::string& bytes, const ZoTextItem& item);

  std::string_view s_;
  size_t i_ = 0;
};
