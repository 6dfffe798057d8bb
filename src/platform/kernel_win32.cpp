// The system's part of the file and memory services on Windows: large blocks from the heap
// (it has no aligned allocation that free() releases, nor madvise), a positioned ReadFile,
// and opens that never wait (Windows has no FIFOs in the file tree).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel_system.h"

namespace kernel::system {

uint8_t* allocate_for_reading(size_t bytes) { return static_cast<uint8_t*>(std::malloc(bytes)); }

int64_t read_at(int fd, void* buffer, size_t count, uint64_t offset) {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  const DWORD want = count > 0x40000000u ? 0x40000000u : DWORD(count);
  DWORD got = 0;
  if (!ReadFile(h, buffer, want, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return got;
}

int open_to_read(const char* path, bool) { return ::_open(path, _O_RDONLY | _O_BINARY); }

}  // namespace kernel::system
