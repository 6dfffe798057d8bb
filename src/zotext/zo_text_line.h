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

class ZoLine {
 public:
  explicit ZoLine(std::string_view text) : s_(text) {}

  size_t pos() const { return i_; }
  // The 1-based column, in characters, of byte `at`.
  uint64_t column_of(size_t at) const;

  void skip_space();
  // Nothing but spaces and perhaps a comment is left.
  bool at_end();

  // What stands at the cursor, for messages: the next word-like run, or the line's end.
  std::string found() const;

  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void expected(const std::string& what) const;

  // A run of letters, in lower case; empty when none stands at the cursor.
  std::string word();
  // A decimal number lo..hi, with an optional minus sign where `negative` is given.
  long number(long lo, long hi, const std::string& what, bool* negative = nullptr);
  // The end of the line, or a comment.
  void end();
  bool peek(char c);

  // Text between `quote`s with escapes, as bytes of the code page; the cursor is on the
  // opening quote.
  std::string quoted(char quote, const ZoCodePage& page, const char* what);
  // Plain text to the end of the line or a comment, without the spaces around it.
  std::string plain(const ZoCodePage& page, const char* what);

 private:
  // The character at the cursor as one byte of the code page.
  void encode_one(const ZoCodePage& page, std::string& bytes, const char* what);

  std::string_view s_;
  size_t i_ = 0;
};
