// The long repeated text on Linux: a memory file's block mapped again and again over one
// reserved range.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "repeated_text.h"

bool RepeatedText::can_make() { return true; }

void RepeatedText::map_blocks(std::string_view head, char filler, std::string_view tail,
                              uint64_t blocks) {
  fd_ = ::memfd_create("repeated-text", MFD_CLOEXEC);
  ASSERT_GE(fd_, 0) << std::strerror(errno);
  ASSERT_EQ(::ftruncate(fd_, off_t(3 * kBlock)), 0) << std::strerror(errno);
  // The memory file's three blocks: the first, every middle one, the last.
  void* file = ::mmap(nullptr, 3 * kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  ASSERT_NE(file, MAP_FAILED) << std::strerror(errno);
  char* bytes = static_cast<char*>(file);
  std::memset(bytes, filler, 3 * kBlock);
  std::memcpy(bytes, head.data(), head.size());
  std::memcpy(bytes + 3 * kBlock - tail.size(), tail.data(), tail.size());
  ::munmap(file, 3 * kBlock);
  const uint64_t size = blocks * kBlock;
  void* reserved =
      ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(reserved, MAP_FAILED) << std::strerror(errno);
  base_ = static_cast<char*>(reserved);
  size_ = size;  // so that a failure below still unmaps the whole range
  for (uint64_t k = 0; k < blocks; ++k) {
    const uint64_t block = k == 0 ? 0 : k == blocks - 1 ? 2 : 1;
    void* at = ::mmap(base_ + k * kBlock, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, fd_,
                      off_t(block * kBlock));
    ASSERT_EQ(at, base_ + k * kBlock) << std::strerror(errno);
  }
}

void RepeatedText::unmap() {
  if (base_) ::munmap(base_, size_);
  if (fd_ >= 0) ::close(fd_);
}
