// Validation on arbitrary bytes: never reads outside the file, and what it reports agrees
// with the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture/picture.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  // A heap block of exactly the file's size, so that any read past its end is seen.
  auto* block = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (size) std::memcpy(block, data, size);
  Buffer = block;
  FileSize = uint32_t(size);
  f_ymax = 0;
  int ok = tstZo();
  require(ok == 0 || ok == 1);
  require(std::memcmp(block, data, size) == 0);  // the bytes are left as they were
  require(Buffer == block);
  if (ok) {
    require(zo_fault == ZoFault::none);
    require(FileSize == size);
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
    require(FileSize == (size < 4 ? 0 : size));
    require(zo_fault_text()[0] != 0);
  }
  Buffer = nullptr;
  FileSize = 0;
  std::free(block);
  return 0;
}
