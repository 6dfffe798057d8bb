// Writing outputs whole or not at all, on every system: the bytes exactly, what a failed
// write leaves, long and UTF-8 names, and the null device written where it is.
#include "platform/output/output_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "output/output_folder.h"

namespace {

using output_folder::Folder;
using output_folder::put;
using output_folder::read_all;
namespace fs = std::filesystem;

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
constexpr bool kWindows = kSystem == "win32";

TEST(OutputFile, NewAndReplacedFilesHoldExactlyTheBytes) {
  Folder d;
  // Bytes that text mode would change: LF, CR LF, and the old end-of-file mark ^Z.
  const std::string bytes = std::string("a\nb\r\nc\x1a", 7) + std::string(1, '\0') + "d";
  put(d / "old.bin", "an older and longer content");
  for (const char* name : {"new.bin", "old.bin"}) {
    std::string error;
    ASSERT_TRUE(out::write_whole_file(d / name, bytes, &error)) << error;
    EXPECT_EQ(read_all(d / name), bytes) << name;
  }
  EXPECT_EQ(d.entries(), 2u) << "no temporary file is left";
}

TEST(OutputFile, FailuresLeaveTheTargetAsItWas) {
  Folder d;
  put(d / "keep.bin", "precious");
  fs::create_directory(d.path / "sub");
  struct Case {
    const char* what;
    std::string path;
    const char* cause;
  };
  const Case cases[] = {
      {"a folder that does not exist", d / "missing/x.bin", "No such file or directory"},
      {"a folder", d / "sub", "Is a directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(out::write_whole_file(c.path, std::string_view("x"), &error)) << c.what;
    EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_EQ(read_all(d / "keep.bin"), "precious");
  EXPECT_EQ(d.entries(), 2u);
}

// The temporary's name is longer than the target's: a name near the system's limit (255
// bytes on Linux; Windows keeps whole paths within its own) is still replaced.
TEST(OutputFile, ALongNameIsReplacedThoughItsTemporaryNameWouldNotFit) {
  Folder d;
  const std::string name = d / std::string(kWindows ? 200 : 250, 'n');
  put(name, "old");
  std::string error;
  ASSERT_TRUE(out::write_whole_file(name, std::string_view("new"), &error)) << error;
  EXPECT_EQ(read_all(name), "new");
  EXPECT_EQ(d.entries(), 1u);
}

TEST(OutputFile, AUtf8NameIsWrittenUnderThatName) {
  Folder d;
  std::string error;
  ASSERT_TRUE(out::write_whole_file(d / "рисунок.png", std::string_view("x"), &error)) << error;
  EXPECT_TRUE(fs::exists(d.path / fs::path(u8"рисунок.png")));
}

TEST(OutputFile, TheNullDeviceIsWrittenInPlace) {
  std::string error;
  EXPECT_TRUE(
      out::write_whole_file(kWindows ? "NUL" : "/dev/null", std::string_view("gone"), &error))
      << error;
}

}  // namespace
