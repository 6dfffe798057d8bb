// The verdict of validation on bytes held anywhere, through the same load as a picture's.
#include "offscreen/offscreen.h"

#include <new>

#include "picture/picture.h"

namespace offscreen {

Verdict check(std::span<const uint8_t> bytes) {
  Verdict v;
  if (bytes.size() > 0xFFFFFFFFu) {
    v.fault = ZoFault::no_buffer;
    v.text = "longer than a 32-bit length";
    return v;
  }
  // Emptied first, so that the start of the stream is known to be this load's: validation
  // sets it only once the header is sound.
  unload();
  const Load result = load(bytes);
  if (result == Load::unreadable) throw std::bad_alloc();
  v.valid = result == Load::loaded;
  v.fault = zo_fault;
  v.offset = zo_fault_offset;
  v.command = zo_fault_command;
  v.value = zo_fault_value;
  if (!v.valid) v.text = zo_fault_text();
  if (Buffer_firstcmd != nullptr) v.stream_start = uint32_t(bytes.size() - f_firstcmd);
  if (v.valid) v.commands = f_numcom;
  unload();
  return v;
}

}  // namespace offscreen
