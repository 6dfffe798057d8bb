#include "zotext/zo_validate.h"

ZoVerdict validate_zo(std::span<const uint8_t> bytes) {
  static uint8_t empty_block[1] = {0};
  ZoVerdict v;
  if (bytes.size() > 0xFFFFFFFFu) {
    v.text = "longer than a 32-bit length";
    v.fault = ZoFault::no_buffer;
    return v;
  }
  // Validation only reads the block; it takes a pointer to bytes as the openers hand it.
  Buffer = bytes.empty() ? empty_block : const_cast<uint8_t*>(bytes.data());
  FileSize = uint32_t(bytes.size());
  v.valid = tstZo() == 1;
  v.fault = zo_fault;
  v.offset = zo_fault_offset;
  v.command = zo_fault_command;
  v.value = zo_fault_value;
  if (!v.valid) v.text = zo_fault_text();
  if (v.valid || zo_stream_fault(v.fault)) v.stream_start = uint32_t(Buffer_firstcmd - Buffer);
  if (v.valid) v.commands = f_numcom;
  Buffer = nullptr;
  Buffer_firstcmd = nullptr;
  FileSize = 0;
  f_ymax = 0;
  return v;
}

bool zo_stream_fault(ZoFault fault) {
  switch (fault) {
    case ZoFault::odd_byte:
    case ZoFault::first_word_zero:
    case ZoFault::bad_colour:
    case ZoFault::first_word_low:
    case ZoFault::pair_cut:
    case ZoFault::second_word_zero:
    case ZoFault::second_word_range:
    case ZoFault::code_cut:
    case ZoFault::code_low: return true;
    default: return false;
  }
}
