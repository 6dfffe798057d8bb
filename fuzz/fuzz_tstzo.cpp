// Loading arbitrary bytes as a picture: validation never reads outside the file's block
// (a heap block of exactly the file's size), and what it reports agrees with the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/kernel.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  offscreen::Load got = offscreen::load(std::span<const uint8_t>(data, size));
  require(got == offscreen::Load::loaded || got == offscreen::Load::invalid);
  if (got == offscreen::Load::loaded) {
    require(zo_fault == ZoFault::none);
    require(FileSize == size);
    require(Buffer != nullptr);
    require(size == 0 || std::memcmp(Buffer, data, size) == 0);  // the bytes as they were
    require(Buffer_firstcmd >= Buffer);
    require(uint32_t(Buffer_firstcmd - Buffer) + f_firstcmd == size);
    require(f_ymax == 199 || f_ymax == 349 || f_ymax == 479);
    require(f_format == 0 || f_format == -1);
    require(f_nsym >= 0 && f_nsym <= 2);
    require(f_num_color >= 0 && f_num_color <= 16);
    require(f_numcom >= 0 && uint32_t(f_numcom) <= f_firstcmd / 2);
    require(std::memchr(f_program, 0, sizeof f_program) != nullptr);
    require(std::memchr(f_name_r, 0, sizeof f_name_r) != nullptr);
    require(f_num_color <= f_numcom);
  } else {
    require(zo_fault != ZoFault::none);
    require(zo_fault_offset <= size);
    require(zo_fault_command <= zo_fault_offset);
    require(zo_fault_text()[0] != 0);
    // A failed load leaves no picture behind; its block, kept until the next load, still
    // holds the bytes as they were.
    require(FileSize == 0 && Buffer == nullptr);
    const void* block = GlobalLock(hglb);
    require(block != nullptr && (size == 0 || std::memcmp(block, data, size) == 0));
    GlobalUnlock(hglb);
  }
  offscreen::unload();
  return 0;
}
