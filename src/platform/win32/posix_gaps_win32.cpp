// The positioned read POSIX has and Windows lacks, as the platform's file facts read.
#include <cstdint>
#include <span>

#include "platform/file_facts.h"
#include "platform/win32/posix_gaps.h"

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  return ssize_t(file_facts::read_at(fd, {static_cast<uint8_t*>(buffer), count}, uint64_t(offset)));
}
