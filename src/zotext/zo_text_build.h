// Building bytes from the text form (the form itself is described in zo_text.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Positions are 64-bit: a text of more than 2^31 lines, or a line of more than 2^31
// characters, still gets its true place.
struct ZoTextError {
  uint64_t line = 0;    // 1-based
  uint64_t column = 0;  // 1-based, in characters
  std::string message;  // in the chosen catalogue's language (English where none is chosen)
};

// The bytes that a text describes. Every value is checked against the ranges of the format,
// so that what comes out is a valid picture; on the first error gives false and says where
// and what was expected.
bool zo_build_bytes(std::string_view text, std::vector<uint8_t>& bytes, ZoTextError& error);
