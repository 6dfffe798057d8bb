// Validation of bytes held anywhere: the viewer's own check, run on a span without
// leaving a picture loaded, and what it said about the bytes.
#pragma once
#include <cstdint>
#include <span>

#include "offscreen/offscreen.h"
#include "zotext/zo_faults.h"

using ZoVerdict = offscreen::Verdict;

// The verdict of tstZo on the bytes, loaded as any picture is; the record is empty again
// afterwards.
ZoVerdict validate_zo(std::span<const uint8_t> bytes);
