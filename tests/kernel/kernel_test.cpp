// File and memory services: what the openers rely on, on real files and heap blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/kernel.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder removed at the end of each test.
struct Scratch : test_files::Scratch {
  Scratch() : test_files::Scratch("rz_kernel_") {}
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string p = path(name);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
  }
};

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + (i >> 16));
  return v;
}

TEST(Files, ReadsAWholeFileAcross64KiB) {
  Scratch s;
  auto bytes = pattern(200000);
  std::string name = s.write("big.zo", bytes);
  HFILE f = _lopen(name.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 2), 200000);
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  std::vector<uint8_t> got(bytes.size());
  EXPECT_EQ(_hread(f, got.data(), LONG(got.size())), 200000);
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(_hread(f, got.data(), 10), 0);  // at the end
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // closed already
}

TEST(Files, ShortReadGivesTheCountRead) {
  Scratch s;
  std::string name = s.write("short", pattern(10));
  HFILE f = _lopen(name.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  std::vector<uint8_t> got(100);
  EXPECT_EQ(_hread(f, got.data(), 100), 10);
  EXPECT_EQ(_llseek(f, 3, 0), 3);
  EXPECT_EQ(_hread(f, got.data(), 100), 7);
  _lclose(f);
}

TEST(Files, EmptyFileHasLengthZero) {
  Scratch s;
  std::string name = s.write("empty", {});
  HFILE f = _lopen(name.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 2), 0);
  _lclose(f);
}

TEST(Files, RefusesWhatIsNotARegularFile) {
  Scratch s;
  std::vector<std::string> refused = {
      s.dir.string(),                // a directory
      (s.dir / "missing").string(),  // nothing there
      test_files::null_device(),     // a device
      "",
  };
  if (test_files::fifos_in_file_tree()) {
    std::string fifo = (s.dir / "pipe").string();
    ASSERT_TRUE(test_files::make_fifo(fifo));
    refused.push_back(fifo);  // a FIFO: refused at once, no wait for a writer
  }
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(_lopen(name.c_str(), OF_READ), HFILE_ERROR);
  }
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
}

TEST(Files, UnknownHandlesFail) {
  char b[4];
  EXPECT_EQ(_llseek(12345, 0, 2), -1);
  EXPECT_EQ(_hread(12345, b, 4), -1);
  EXPECT_EQ(_lclose(12345), HFILE_ERROR);
}

TEST(Files, LengthBeyond32BitsGivesMinusOne) {
  Scratch s;
  std::string name = s.write("sparse", {});
  // A sparse file: no disk space used.
  fs::resize_file(name, uintmax_t(5) << 30);
  HFILE f = _lopen(name.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 2), -1);
  EXPECT_EQ(_llseek(f, 0, 1), 0);  // the failed seek left the position alone
  _lclose(f);
}

TEST(Files, Cp1251NameIsOpenedByItsUtf8Name) {
  Scratch s;
  std::string utf8 = "рисунок.zo";
  s.write(utf8, pattern(3));
  std::string in_1251 = (s.dir.string() + "/") + CP1251("рисунок.zo");
  ASSERT_FALSE(cp::valid_utf8(in_1251));
  HFILE f = _lopen(in_1251.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 2), 3);
  _lclose(f);
  // A name that is valid UTF-8 already is taken as it is.
  f = _lopen((s.dir.string() + "/" + utf8).c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
}

TEST(Memory, BlocksLockUnlockAndFree) {
  long before = kernel::live_blocks();
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 300000);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(kernel::live_blocks(), before + 1);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[299999], 0);  // blocks start zeroed
  std::memset(p, 0xAB, 300000);
  EXPECT_EQ(GlobalLock(h), p);    // the same address every time
  EXPECT_NE(GlobalUnlock(h), 0);  // still locked once
  EXPECT_EQ(GlobalUnlock(h), 0);
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(kernel::live_blocks(), before);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // freed already
}

TEST(Memory, ZeroByteBlockIsGranted) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(h, 0u);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0u);
}

TEST(Memory, LimitRefusesLargerBlocks) {
  kernel::set_alloc_limit(1000);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 1001), 0u);
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 1000);
  EXPECT_NE(h, 0u);
  GlobalFree(h);
  kernel::set_alloc_limit(0);
  h = GlobalAlloc(GMEM_FIXED, 1001);
  EXPECT_NE(h, 0u);
  GlobalFree(h);
  EXPECT_EQ(GlobalLock(0), nullptr);
}

// A block read from a file: the file's bytes, private to the block, refused when the file is
// shorter, not regular, empty or over the limit.
TEST(Memory, FileBlock) {
  Scratch s;
  const auto bytes = pattern(300001);
  const std::string name = s.write("whole.zo", bytes);
  const int fd = ::open(name.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const long before = kernel::live_blocks();
  HGLOBAL h = kernel::read_file_block(fd, DWORD(bytes.size()));
  ::close(fd);  // the block outlives the descriptor
  ASSERT_NE(h, 0u);
  EXPECT_EQ(kernel::live_blocks(), before + 1);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, bytes.data(), bytes.size()), 0);
  p[0] ^= 0xFF;  // a write changes the block only
  EXPECT_EQ(GlobalUnlock(h), 0);
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(kernel::live_blocks(), before);
  std::FILE* f = std::fopen(name.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), bytes[0]);
  std::fclose(f);

  const int again = ::open(name.c_str(), O_RDONLY);
  EXPECT_EQ(kernel::read_file_block(again, DWORD(bytes.size() + 1)), 0u) << "longer than the file";
  EXPECT_EQ(kernel::read_file_block(again, 0), 0u) << "no bytes to read";
  kernel::set_alloc_limit(1000);
  EXPECT_EQ(kernel::read_file_block(again, 1001), 0u) << "over the limit";
  kernel::set_alloc_limit(0);
  ::close(again);
  const int dir = ::open(s.dir.string().c_str(), O_RDONLY);
  EXPECT_EQ(kernel::read_file_block(dir, 10), 0u) << "a directory";
  ::close(dir);
  EXPECT_EQ(kernel::read_file_block(-1, 10), 0u) << "no descriptor";
  EXPECT_EQ(kernel::live_blocks(), before);
}

TEST(Memory, HandlesAreDistinct) {
  HGLOBAL a = GlobalAlloc(GMEM_FIXED, 8);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(a, b);
  EXPECT_NE(GlobalLock(a), GlobalLock(b));
  GlobalFree(a);
  GlobalFree(b);
}

}  // namespace
