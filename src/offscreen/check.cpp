// The verdict of validation on bytes held anywhere, through the same load as a picture's.
#include "offscreen/offscreen.h"

#include <new>

#include "picture/picture.h"
#include "platform/kernel.h"

namespace offscreen {

namespace {

// What the load of `size` bytes that ended in `result` left in the record, as a verdict.
Verdict verdict_of(Load result, uint64_t size) {
  Verdict v;
  v.valid = result == Load::loaded;
  v.fault = zo_fault;
  v.offset = zo_fault_offset;
  v.command = zo_fault_command;
  v.value = zo_fault_value;
  if (!v.valid) v.text = zo_fault_text();
  if (Buffer_firstcmd != nullptr) v.stream_start = uint32_t(size - f_firstcmd);
  if (v.valid) v.commands = f_numcom;
  return v;
}

}  // namespace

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
  v = verdict_of(result, bytes.size());
  unload();
  return v;
}

Load check_file(int fd, uint64_t size, Verdict& verdict, std::span<const uint8_t>& bytes) {
  bytes = {};
  unload();
  const Load result = load_file(fd, size);
  if (result == Load::unreadable) {
    unload();
    return result;
  }
  verdict = verdict_of(result, size);
  // A refused load empties the record but keeps its block until the next load or unload;
  // the block is fixed, so its address stays good after the lock is given back.
  const auto* first = static_cast<const uint8_t*>(GlobalLock(hglb));
  GlobalUnlock(hglb);
  if (first == nullptr) {
    unload();
    return Load::unreadable;
  }
  bytes = std::span<const uint8_t>(first, size_t(size));
  return result;
}

}  // namespace offscreen
