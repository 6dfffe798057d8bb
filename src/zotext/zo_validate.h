// Validation of bytes held anywhere: the viewer's own check, run on a span without
// leaving a picture loaded, and what it said about the bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "picture/picture.h"

struct ZoVerdict {
  bool valid = false;
  ZoFault fault = ZoFault::none;
  uint32_t offset = 0;   // where the fault is
  uint32_t command = 0;  // where the command of a stream fault begins
  int32_t value = 0;
  std::string text;           // the one-line description; empty when valid
  uint32_t stream_start = 0;  // first byte of the command stream, when the header is sound
  int32_t commands = 0;       // commands of a valid file
};

// Runs tstZo over the bytes and gives its verdict; the record is empty again afterwards.
ZoVerdict validate_zo(std::span<const uint8_t> bytes);

// Whether the fault lies in the command stream (so that the header before it is sound).
bool zo_stream_fault(ZoFault fault);
