// The text form of a ZO picture: one line per header item and per command, that a person
// can read, edit and turn back into the same bytes.
//
//   format new            # or: format old (no names)
//   height 479            # 199, 349 or 479; also cga, ega, vga
//   charset 0             # 0, 1 or 2; 0 when left out
//   program "RZDEMO"      # new format: at most 9 bytes, as the viewer shows them (cp1251)
//   name "Дом"            # new format: at most 63 bytes in the DOS code page (cp866)
//   colour 4              # 0..15 (also: color)
//   move 100 200          # x 0..32000, y 0..24000
//   draw 300 400          # x 0..31999; "draw 300 -400" keeps a negative second word
//   char 500 600 65 'A'   # code 32..255 and/or the character in the DOS code page
//
// A # outside quotes begins a comment; blank lines and any spaces are allowed. Names may be
// quoted (with the escapes \\ \" \' and \xHH for any byte) or written plainly to the end of
// the line.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zotext/zo_validate.h"

// The text of the bytes, up to the fault that the verdict of those bytes names; then one
// line "fault at offset N: ...". Every line of a header item or a command ends with a
// comment that gives its byte offset.
std::string zo_dump_text(std::span<const uint8_t> bytes, const ZoVerdict& verdict);
// The same for the first part of a file of `file_length` bytes, when the verdict on that
// part is already the verdict on the whole.
std::string zo_dump_text(std::span<const uint8_t> bytes, const ZoVerdict& verdict,
                         uint64_t file_length);

struct ZoTextError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters
  std::string message;
};

// The bytes that a text describes. Every value is checked against the ranges of the format,
// so that what comes out is a valid picture; on the first error gives false and says where
// and what was expected.
bool zo_build_bytes(std::string_view text, std::vector<uint8_t>& bytes, ZoTextError& error);
