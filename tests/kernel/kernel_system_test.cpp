// The system's part of the file and memory services, the same tables on every system: room
// for a file's bytes of every size, reads at an offset, and files opened to be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel_system.h"

namespace {

namespace fs = std::filesystem;

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
constexpr size_t kHugePage = size_t(2) << 20;

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + (i >> 10));
  return v;
}

// A file of `bytes` in a folder of its own, removed at the end of the test.
struct ScratchFile {
  fs::path dir = fs::path(RZ_BINARY_DIR) / ("kernel_system_test_" + std::to_string(::getpid()));
  std::string path = (dir / "file.bin").string();
  explicit ScratchFile(const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ~ScratchFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST(KernelSystem, RoomForReadingHoldsEveryByteAskedFor) {
  struct Case {
    const char* what;
    size_t bytes;
  };
  const Case cases[] = {
      {"one byte", 1},
      {"a page", 4096},
      {"just under a huge page", kHugePage - 1},
      {"a huge page", kHugePage},
      {"just over a huge page", kHugePage + 1},
      {"several huge pages", 5 * kHugePage + 12345},
  };
  for (const Case& c : cases) {
    uint8_t* p = kernel::system::allocate_for_reading(c.bytes);
    ASSERT_NE(p, nullptr) << c.what;
    // Large blocks come in huge pages on POSIX; elsewhere the heap's alignment will do.
    if (kSystem == "posix" && c.bytes >= kHugePage) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHugePage, 0u) << c.what;
    }
    std::memset(p, 0x5A, c.bytes);
    EXPECT_EQ(p[0], 0x5A) << c.what;
    EXPECT_EQ(p[c.bytes - 1], 0x5A) << c.what;
    std::free(p);
  }
}

TEST(KernelSystem, FilesOpenedToReadGiveTheirBytes) {
  const std::vector<uint8_t> bytes = pattern(3000);
  const ScratchFile file(bytes);
  struct Case {
    const char* what;
    std::string path;
    bool wait_for_writer;
    bool opens;
  };
  const Case cases[] = {
      {"a file", file.path, false, true},
      {"a file, waiting for a writer", file.path, true, true},
      {"nothing there", (file.dir / "missing.bin").string(), false, false},
      {"in a folder that does not exist", (file.dir / "no/such.bin").string(), false, false},
  };
  for (const Case& c : cases) {
    errno = 0;
    const int fd = kernel::system::open_to_read(c.path.c_str(), c.wait_for_writer);
    if (!c.opens) {
      EXPECT_LT(fd, 0) << c.what;
      EXPECT_EQ(errno, ENOENT) << c.what;
      continue;
    }
    ASSERT_GE(fd, 0) << c.what;
    // Read with the descriptor's own position, in blocking mode: the whole file at once.
    std::vector<uint8_t> got(bytes.size() + 1);
    EXPECT_EQ(::read(fd, got.data(), unsigned(got.size())), int(bytes.size())) << c.what;
    got.resize(bytes.size());
    EXPECT_EQ(got, bytes) << c.what;
    ::close(fd);
  }
}

}  // namespace
