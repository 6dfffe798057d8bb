// The file facts each system learns its own way: the same table of files on every system,
// with the answer of each.
#include "platform/file_facts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
constexpr bool kWindows = kSystem == "win32";

// A scratch folder with two files, a hard link to the first and a folder.
struct FileFacts : testing::Test {
  // The folder is a member, and gtest builds a new fixture for each test, so times or files
  // changed by one test do not carry over into the next.
  test_files::Scratch scratch{"rz_file_facts_"};
  void SetUp() override {
    // Each file holds its own name, four bytes either way, so a.zo and b.zo are two files of equal
    // length. The unnamed stream closes at the end of the statement, which puts the bytes in the
    // file before anything looks at it.
    for (const char* name : {"a.zo", "b.zo"}) std::ofstream(scratch.path(name)) << name;
    fs::create_hard_link(scratch.path("a.zo"), scratch.path("link.zo"));
    // The folder has to exist for "sub/../a.zo" too: POSIX walks through sub before it steps back.
    fs::create_directory(scratch.path("sub"));
  }
  // Returns a string by value, so a c_str() taken from it lasts only to the end of the full
  // expression, long enough for the calls below.
  std::string at(const char* name) const { return scratch.path(name); }
};

TEST_F(FileFacts, SameFileHoweverNamed) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    bool same;
  } const cases[] = {
      {"one name twice", "a.zo", "a.zo", true},
      {"a folder's way round", "a.zo", "sub/../a.zo", true},
      {"a hard link", "a.zo", "link.zo", true},
      {"a folder twice", "sub", "sub/.", true},
      {"two files", "a.zo", "b.zo", false},
      {"a folder and a file", "sub", "a.zo", false},
      {"a missing second", "a.zo", "missing.zo", false},
      {"a missing first", "missing.zo", "a.zo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(file_facts::same_file(at(c.first).c_str(), at(c.second).c_str()), c.same);
    // The answer must not depend on the order of the two names.
    EXPECT_EQ(file_facts::same_file(at(c.second).c_str(), at(c.first).c_str()), c.same);
  }
}

TEST_F(FileFacts, NotOlderAsMakeJudges) {
  // Within one second, at 0.7 s past it, an hour ago: Windows keeps whole seconds only.
  const auto second = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                               std::chrono::hours(1));
  // With the picture at .7 s, -400 ms gives .3 s of the same second: older on POSIX, equal in
  // whole seconds on Windows. -800 ms gives .9 s of the second before, which is older on both.
  const auto picture_time = second + std::chrono::milliseconds(700);
  struct Case {
    const char* what;
    int output_ms;  // the output's time from the picture's
    bool posix;     // not older, on POSIX
    bool win32;     // ... and on Windows
  } const cases[] = {
      {"written at the same moment", 0, true, true},
      {"written a second later", 1000, true, true},
      {"written later in the same second", 200, true, true},
      {"written earlier in the same second", -400, false, true},
      {"written a second earlier", -1000, false, false},
      {"written the second before", -800, false, false},
  };
  // The picture's time is set once; only the output's time moves from case to case.
  fs::last_write_time(at("a.zo"), picture_time);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::last_write_time(at("b.zo"), picture_time + std::chrono::milliseconds(c.output_ms));
    // The output comes first and the picture second; swapped, the cases with unequal times would
    // ask the opposite question.
    EXPECT_EQ(file_facts::not_older(at("b.zo").c_str(), at("a.zo").c_str()),
              kWindows ? c.win32 : c.posix);
  }
  // A missing file on either side gives false, so an output is never taken as up to date when
  // there is nothing to compare.
  EXPECT_FALSE(file_facts::not_older(at("missing.zo").c_str(), at("a.zo").c_str()));
  EXPECT_FALSE(file_facts::not_older(at("a.zo").c_str(), at("missing.zo").c_str()));
}

TEST_F(FileFacts, DevicesAreNoRegularFilesOrFolders) {
  struct Case {
    const char* what;
    // A string rather than a pointer, because at() returns a temporary that would be gone before
    // the loop reads it.
    std::string name;
    bool device;
  };
  std::vector<Case> cases = {
      {"the null device", test_files::null_device(), true},
      {"a regular file", at("a.zo"), false},
      {"a folder", at("sub"), false},
      {"nothing there", at("missing.zo"), false},
  };
  if (test_files::fifos_in_file_tree()) {
    // Stops the test if the FIFO cannot be made; otherwise the case would ask about a name with
    // nothing behind it. The .png ending shows that the answer follows the kind of file, not its
    // name.
    ASSERT_TRUE(test_files::make_fifo(at("fifo.png")));
    cases.push_back({"a FIFO", at("fifo.png"), true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(file_facts::is_device(c.name.c_str()), c.device);
  }
}

// The mode fstat gives for an open descriptor.
unsigned mode_of(int fd) {
  // Zeroed, so a failed fstat returns mode 0 and not stray memory. The failure is noted with
  // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
  struct stat st {};
  EXPECT_EQ(::fstat(fd, &st), 0);
  return unsigned(st.st_mode);
}

TEST_F(FileFacts, PipesAreReadToTheirEnd) {
  const int file = ::open(at("a.zo").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(file_facts::is_pipe(mode_of(file))) << "a regular file";
  ::close(file);
  // The folder's mode is asked by path, because the C runtime on Windows does not open folders
  // with open().
  struct stat folder {};
  ASSERT_EQ(::stat(at("sub").c_str(), &folder), 0);
  EXPECT_FALSE(file_facts::is_pipe(unsigned(folder.st_mode))) << "a folder";
  int ends[2];
  ASSERT_TRUE(test_files::make_pipe(ends));
  EXPECT_TRUE(file_facts::is_pipe(mode_of(ends[0]))) << "a pipe";
  ::close(ends[0]);
  ::close(ends[1]);
  // The pair must be made exactly where sockets are files. Elsewhere ends still holds the closed
  // pipe's numbers, so it is neither read nor closed again.
  EXPECT_EQ(test_files::make_socket_pair(ends), test_files::sockets_are_files());
  if (test_files::sockets_are_files()) {
    EXPECT_TRUE(file_facts::is_pipe(mode_of(ends[0]))) << "a socket";
    ::close(ends[0]);
    ::close(ends[1]);
  }
}

TEST_F(FileFacts, ReadAtAPlace) {
  std::vector<uint8_t> bytes(100000);
  // i * 7 alone repeats every 256 bytes; the added i >> 16 changes the pattern after 64 KiB. Byte
  // 0 is 0 and byte 65536 is 1, so a read that lands 64 KiB off is noticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + (i >> 16));
  std::ofstream(at("big.zo"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  struct Case {
    const char* what;
    uint64_t offset;
    size_t count;
    // Signed, like the result of read_at, which is -1 on failure.
    std::ptrdiff_t got;
  } const cases[] = {
      {"the start", 0, 10, 10},
      {"past 64 KiB", 70000, 1000, 1000},
      {"a read back before the last", 5, 3, 3},
      {"cut short by the end", 99990, 100, 10},
      {"the whole file", 0, 100000, 100000},
      {"at the end", 100000, 10, 0},
      {"past the end", 200000, 10, 0},
      {"beyond 4 GiB", uint64_t(1) << 33, 10, 0},
      {"nothing asked", 50, 0, 0},
  };
  const int fd = ::open(at("big.zo").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled with 0xEE so that a count reported without the bytes being stored fails the
    // comparison.
    std::vector<uint8_t> into(c.count, 0xEE);
    // One descriptor serves every case, and the offsets go back as well as forward, so each read
    // must go by its own offset. A wrong count ends the test, because the next lines use it as a
    // length.
    ASSERT_EQ(file_facts::read_at(fd, into, c.offset), c.got);
    // An iterator beyond end() would be undefined, so the offset is held to the size: 1 << 33
    // becomes 100000, where zero bytes are compared. At 99990 the ten bytes got reach exactly to
    // the end.
    const auto from = bytes.begin() + std::ptrdiff_t(std::min<uint64_t>(c.offset, bytes.size()));
    EXPECT_TRUE(std::equal(from, from + c.got, into.begin()));
  }
  ::close(fd);
  std::vector<uint8_t> into(4);
  EXPECT_EQ(file_facts::read_at(-1, into, 0), -1) << "no descriptor";
}

}  // namespace
