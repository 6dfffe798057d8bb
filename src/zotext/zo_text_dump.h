// Writing bytes in the text form (the form itself is described in zo_text.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "zotext/zo_validate.h"

// The text of the bytes, up to the fault that the verdict of those bytes names; then one
// line "fault at offset N: ...". Every line of a header item or a command ends with a
// comment that gives its byte offset.
std::string zo_dump_text(std::span<const uint8_t> bytes, const ZoVerdict& verdict);
// The same for the first part of a file of `file_length` bytes, when the verdict on that
// part is already the verdict on the whole; without `offsets` no line has its offset
// comment (the form to compare two pictures with diff).
std::string zo_dump_text(std::span<const uint8_t> bytes, const ZoVerdict& verdict,
                         uint64_t file_length, bool offsets = true);
