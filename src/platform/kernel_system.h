// The system's part of the file and memory services (kernel.h): the room a file is read
// into and opening a file without waiting for a writer.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kernel::system {

// Room for `bytes` bytes that a file is read straight into: not zeroed, released with
// std::free, null when none can be had. A large block comes in huge pages where the system
// has them, since touching it page by page costs more than reading into it.
uint8_t* allocate_for_reading(size_t bytes);

// Opens `path` for reading, waiting for a writer when it is a FIFO only if `wait_for_writer`,
// and in blocking mode once open: the descriptor, or -1 with errno set.
int open_to_read(const char* path, bool wait_for_writer);

}  // namespace kernel::system
