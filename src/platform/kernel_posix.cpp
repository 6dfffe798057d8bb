// The system's part of the file and memory services on POSIX: huge pages for large blocks
// and a FIFO opened without waiting, then put in blocking mode again.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/kernel_system.h"

namespace kernel::system {

uint8_t* allocate_for_reading(size_t bytes) {
  constexpr size_t kHuge = size_t(2) << 20;
  if (bytes < kHuge) return static_cast<uint8_t*>(std::malloc(bytes));
  const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
  auto* p = static_cast<uint8_t*>(std::aligned_alloc(kHuge, rounded));
  if (p != nullptr) ::madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

int open_to_read(const char* path, bool wait_for_writer) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | (wait_for_writer ? 0 : O_NONBLOCK));
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace kernel::system
