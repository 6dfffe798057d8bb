// The system's part of the file and memory services on Windows: large blocks from the heap
// (it has no aligned allocation that free() releases, nor madvise), and opens that never
// wait (Windows has no FIFOs in the file tree).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel_system.h"

namespace kernel::system {

uint8_t* allocate_for_reading(size_t bytes) { return static_cast<uint8_t*>(std::malloc(bytes)); }

int open_to_read(const char* path, bool) { return ::_open(path, _O_RDONLY | _O_BINARY); }

}  // namespace kernel::system
