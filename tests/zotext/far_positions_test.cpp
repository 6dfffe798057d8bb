// The places of errors in texts of more than 2^31 lines or of a line of more than 2^31
// characters: their line and column numbers are counted in 64 bits and come out whole. The
// texts are built of one block of memory mapped again and again, so they take little.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zotext/zo_text.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uint64_t kBlock = uint64_t(1) << 20;
constexpr uint64_t kPast31 = uint64_t(1) << 31;

// `head`, then `filler` bytes, then `tail`: at least `length` bytes in all, read-only. Every
// block of the middle is the same block of a memory file, mapped once for each.
class RepeatedText {
 public:
  RepeatedText() = default;
  void make(std::string_view head, char filler, std::string_view tail, uint64_t length) {
    const uint64_t blocks = (length + kBlock - 1) / kBlock;
    ASSERT_GE(blocks, 3U);
    ASSERT_LE(head.size(), kBlock);
    ASSERT_LE(tail.size(), kBlock);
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
    size_ = blocks * kBlock;
    void* reserved =
        ::mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED) << std::strerror(errno);
    base_ = static_cast<char*>(reserved);
    for (uint64_t k = 0; k < blocks; ++k) {
      const uint64_t block = k == 0 ? 0 : k == blocks - 1 ? 2 : 1;
      void* at = ::mmap(base_ + k * kBlock, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, fd_,
                        off_t(block * kBlock));
      ASSERT_EQ(at, base_ + k * kBlock) << std::strerror(errno);
    }
    filler_count_ = size_ - head.size() - tail.size();
  }
  ~RepeatedText() {
    if (base_) ::munmap(base_, size_);
    if (fd_ >= 0) ::close(fd_);
  }
  RepeatedText(const RepeatedText&) = delete;
  RepeatedText& operator=(const RepeatedText&) = delete;

  std::string_view text() const { return {base_, size_}; }
  uint64_t filler_count() const { return filler_count_; }

 private:
  int fd_ = -1;
  char* base_ = nullptr;
  uint64_t size_ = 0;
  uint64_t filler_count_ = 0;
};

struct FarCase {
  const char* what;
  std::string head;
  char filler;
  std::string tail;
  // The expected place, from the number of filler bytes.
  uint64_t (*line)(uint64_t fillers);
  uint64_t (*column)(uint64_t fillers);
};

TEST(ZoTextFar, ErrorsPastTwoToTheThirtyFirstKeepTheirPlace) {
#ifdef RZ_ADDRESS_CHECKED
  GTEST_SKIP() << "walks 2^31 lines byte by byte: left to the optimised builds, where the "
                  "integer-checked one catches a counter that would wrap";
#endif
  const FarCase cases[] = {
      {"a line of more than 2^31 characters", "format new\nheight 479\ncolour", ' ', "16\n",
       [](uint64_t) -> uint64_t { return 3; },
       [](uint64_t spaces) { return 7 + spaces; }},  // "colour" then the spaces, then "16"
      {"more than 2^31 lines", "format new\nheight 479\n", '\n', "colour 16\n",
       [](uint64_t newlines) { return 3 + newlines; },  // each newline ends an empty line
       [](uint64_t) -> uint64_t { return 8; }},
  };
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.what);
    RepeatedText text;
    text.make(c.head, c.filler, c.tail, kPast31 + 2 * kBlock);
    if (HasFatalFailure()) return;
    ASSERT_GT(text.filler_count(), kPast31);
    std::vector<uint8_t> bytes;
    ZoTextError error;
    ASSERT_FALSE(zo_build_bytes(text.text(), bytes, error));
    EXPECT_NE(error.message.find("the colour index is 16"), std::string::npos) << error.message;
    EXPECT_EQ(error.line, c.line(text.filler_count()));
    EXPECT_EQ(error.column, c.column(text.filler_count()));
  }
}

}  // namespace
#else
TEST(ZoTextFar, ErrorsPastTwoToTheThirtyFirstKeepTheirPlace) {
  GTEST_SKIP() << "the long texts are mapped from a memory file, which only Linux makes here";
}
#endif
