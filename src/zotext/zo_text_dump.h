// Writing bytes in the text form (the form itself is described in zo_text.h).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "offscreen/offscreen.h"

// Where the text goes as it is made: pieces of whole lines, each up to some tens of
// kilobytes. An answer of false stops the text there (its reader has gone, say).
using ZoTextSink = std::function<bool(std::string_view piece)>;

// The text of the bytes, up to the fault that the verdict of those bytes names; then one
// line "fault at offset N: ...". Every line of a header item or a command ends with a
// comment that gives its byte offset, unless `offsets` is false (the form to compare two
// pictures with diff). The text is written to `sink` while the bytes are walked, so that it
// is never held whole; gives false when the sink stopped it.
bool zo_dump_lines(std::span<const uint8_t> bytes, const offscreen::Verdict& verdict,
                   uint64_t file_length, const ZoTextSink& sink, bool offsets = true);

// The same text, whole, for the bytes of a file of that length.
std::string zo_dump_text(std::span<const uint8_t> bytes, const offscreen::Verdict& verdict);
// The same for the first part of a file of `file_length` bytes, when the verdict on that
// part is already the verdict on the whole.
std::string zo_dump_text(std::span<const uint8_t> bytes, const offscreen::Verdict& verdict,
                         uint64_t file_length, bool offsets = true);
