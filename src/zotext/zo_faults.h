// What each kind of validation fault means to the tools: where it lies, whether more bytes
// could still mend it, how much of the header stands before it, and its name. One row per
// ZoFault.
#pragma once
#include "picture/picture.h"

struct ZoFaultKind {
  ZoFault fault;
  bool in_stream;            // lies in the command stream: the header before it is sound
  bool more_bytes_may_mend;  // the bytes ended too early; a longer file may not fail here
  int header_items_before;   // of format, height, charset, program name, picture name
  const char* name;          // the kind's stable name in JSON: "first_word_zero"
};

// The row of a fault.
const ZoFaultKind& zo_fault_kind(ZoFault fault);

// Whether the fault lies in the command stream (so that the header before it is sound).
bool zo_stream_fault(ZoFault fault);
