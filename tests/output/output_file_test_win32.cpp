// Writing outputs whole or not at all on Windows: what a failed write leaves, what is never
// replaced, and the devices written in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/output/output_file.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    path = fs::path(RZ_BINARY_DIR) / ("output_file_test_" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path.string() + "/" + name; }
  size_t entries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(path)) ++n;
    return n;
  }
};

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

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
  put(d / "locked.bin", "kept");
  fs::permissions(d.path / "locked.bin", fs::perms::owner_write, fs::perm_options::remove);
  struct Case {
    const char* what;
    std::string path;
    const char* cause;
  };
  const Case cases[] = {
      {"a folder that does not exist", d / "missing/x.bin", "No such file or directory"},
      {"a folder", d / "sub", "Is a directory"},
      {"a read-only file", d / "locked.bin", "Permission denied"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(out::write_whole_file(c.path, std::string_view("x"), &error)) << c.what;
    EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_EQ(read_all(d / "keep.bin"), "precious");
  EXPECT_EQ(read_all(d / "locked.bin"), "kept");
  EXPECT_EQ(d.entries(), 3u);
}

TEST(OutputFile, ALongNameIsReplacedThoughItsTemporaryNameIsLonger) {
  Folder d;
  const std::string name = d / std::string(200, 'n');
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
  EXPECT_TRUE(out::write_whole_file("NUL", std::string_view("gone"), &error)) << error;
}

}  // namespace
