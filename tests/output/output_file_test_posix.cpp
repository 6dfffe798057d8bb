// Writing outputs whole or not at all on POSIX: permissions kept, links followed, empty files
// written in place, signals in mid-write, and a name in a folder held open, which follows
// nothing at that name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output/output_folder.h"
#include "platform/output/output_file.h"

namespace {

using output_folder::Folder;
using output_folder::put;
using output_folder::read_all;
namespace fs = std::filesystem;

// Whether `check` holds in a child process whose files may grow no larger than 10 bytes
// (a write past that fails with EFBIG rather than ending the child).
bool under_small_file_limit(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small {
      10, 10
    };
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(OutputFile, AReplacedFileKeepsItsPermissions) {
  Folder d;
  std::string error;
  put(d / "old.bin", "a much longer old content");
  ::chmod((d / "old.bin").c_str(), 0640);
  ASSERT_TRUE(out::write_whole_file(d / "old.bin", std::string_view("new"), &error)) << error;
  EXPECT_EQ(read_all(d / "old.bin"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((d / "old.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  EXPECT_EQ(d.entries(), 1u) << "no temporary file is left";
}

// An empty file is written where it is, so a reader that made it and holds it open reads the
// output through its own handle; a file that holds something is replaced, so such a reader
// keeps the old bytes; a link to an empty file writes that file.
TEST(OutputFile, EmptyFilesAreWrittenInPlaceOthersReplaced) {
  Folder d;
  struct Case {
    const char* what;
    const char* before;  // nullptr: the name is a link to empty.bin
    const char* name;
    bool in_place;
  };
  const Case cases[] = {
      {"an empty file", "", "empty.bin", true},
      {"a file holding bytes", "old bytes", "full.bin", false},
      {"a link to an empty file", nullptr, "link.bin", true},
  };
  for (const Case& c : cases) {
    const std::string written = d / (c.before ? c.name : "linked.bin");
    put(written, c.before ? c.before : "");
    if (!c.before) fs::create_symlink("linked.bin", d / c.name);
    ::chmod(written.c_str(), 0604);
    std::ifstream held(written, std::ios::binary);  // opened before the write, as a caller does
    std::string error;
    ASSERT_TRUE(out::write_whole_file(d / c.name, std::string_view("the output"), &error))
        << c.what << ": " << error;
    std::stringstream through_handle;
    through_handle << held.rdbuf();
    EXPECT_EQ(through_handle.str(), c.in_place ? "the output" : (c.before ? c.before : ""))
        << c.what;
    EXPECT_EQ(read_all(written), "the output") << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u) << c.what << ": the file keeps its permissions";
  }
  EXPECT_EQ(d.entries(), 4u) << "no temporary file is left";
}

// A write into an empty file that fails part way (the file may grow no further) leaves it
// empty, never a cut-off output.
TEST(OutputFile, AFailedWriteInPlaceLeavesTheFileEmpty) {
  Folder d;
  put(d / "empty.bin", "");
  EXPECT_TRUE(under_small_file_limit([&] {
    std::string error;
    const bool ok =
        out::write_whole_file(d / "empty.bin", std::string_view(std::string(1000, 'x')), &error);
    return !ok && error.find("File too large") != std::string::npos;
  })) << "the write did not fail as it should";
  EXPECT_EQ(read_all(d / "empty.bin"), "");
  EXPECT_EQ(d.entries(), 1u);
}

TEST(OutputFile, SymbolicLinksAreFollowedNotReplaced) {
  Folder d;
  put(d / "target.bin", "old");
  fs::create_symlink("target.bin", d / "link.bin");
  fs::create_symlink("missing.bin", d / "dangling.bin");
  std::string error;
  ASSERT_TRUE(out::write_whole_file(d / "link.bin", std::string_view("via link"), &error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "link.bin"));
  EXPECT_EQ(read_all(d / "target.bin"), "via link");
  ASSERT_TRUE(out::write_whole_file(d / "dangling.bin", std::string_view("made"), &error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "dangling.bin"));
  EXPECT_EQ(read_all(d / "missing.bin"), "made");
}

TEST(OutputFile, FailuresOfLinksAndFoldersLeaveTheTargetAsItWas) {
  Folder d;
  put(d / "keep.bin", "precious");
  fs::create_symlink("loop.bin", d / "loop.bin");
  std::string error;
  EXPECT_FALSE(out::write_whole_file(d / "loop.bin", std::string_view("x"), &error));
  EXPECT_NE(error.find(d / "loop.bin"), std::string::npos) << error;
  EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
  if (::geteuid() != 0) {
    // A folder that cannot be written: the old file stays, no temporary file appears.
    ::chmod(d.path.c_str(), 0555);
    std::string error;
    EXPECT_FALSE(out::write_whole_file(d / "keep.bin", std::string_view("lost?"), &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    ::chmod(d.path.c_str(), 0755);
  }
  EXPECT_EQ(read_all(d / "keep.bin"), "precious");
  EXPECT_EQ(d.entries(), 2u);
}

TEST(OutputFile, AFileThatMayNotBeWrittenIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  Folder d;
  put(d / "locked.bin", "kept");
  ::chmod((d / "locked.bin").c_str(), 0444);
  std::string error;
  EXPECT_FALSE(out::write_whole_file(d / "locked.bin", std::string_view("x"), &error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(read_all(d / "locked.bin"), "kept");
  EXPECT_EQ(d.entries(), 1u);
}

// Each way of writing, by path and by a name in a folder held open.
TEST(OutputFile, ATerminatedWriteLeavesNoTemporaryFile) {
  Folder d;
  put(d / "keep.bin", "precious");
  const std::vector<uint8_t> bytes(size_t(256) << 20, 0x5A);
  for (const bool in_folder : {false, true})
    for (int sig : {SIGTERM, SIGINT}) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::string error;
        if (in_folder) {
          const int folder = ::open(d.path.c_str(), O_RDONLY | O_DIRECTORY);
          out::write_whole_file_at({folder, "keep.bin", d / "keep.bin"}, bytes, &error);
        } else {
          out::write_whole_file(d / "keep.bin", bytes, &error);
        }
        ::_exit(0);
      }
      // Signalled as soon as its temporary file is there, long before 256 MiB are on the disk.
      bool seen = false;
      for (int i = 0; i < 20000 && !seen; ++i) {
        for (const auto& e : fs::directory_iterator(d.path))
          if (e.path().filename().string().rfind(".keep.bin.", 0) == 0) seen = true;
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      ::kill(child, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (!seen || !WIFSIGNALED(status)) {
        GTEST_SKIP() << "the write ended before the signal came";
      }
      EXPECT_EQ(WTERMSIG(status), sig) << "the signal still ends the process";
      EXPECT_EQ(read_all(d / "keep.bin"), "precious");
      EXPECT_EQ(d.entries(), 1u) << "the temporary file was removed";
    }
}

// A name in a folder held open: whatever stands at the name is never followed nor written
// through; a regular file is replaced, anything else refused and left as it is, and no
// temporary file is ever left behind.
TEST(OutputFile, AWriteInAFolderHeldOpenFollowsNothingAtTheName) {
  Folder d;
  fs::create_directories(d.path / "out");
  fs::create_directories(d.path / "elsewhere");
  put(d / "elsewhere/victim.bin", "keep");
  const std::string out = d / "out";
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> setup;  // in out/
    const char* cause;            // nullptr: written
  };
  const Case cases[] = {
      {"a new name", "new.bin", [] {}, nullptr},
      {"a regular file", "old.bin",
       [&] {
         put(out + "/old.bin", "the old bytes");
         ::chmod((out + "/old.bin").c_str(), 0640);
       },
       nullptr},
      {"an empty file", "empty.bin", [&] { put(out + "/empty.bin", ""); }, nullptr},
      {"a link to a file outside", "link.bin",
       [&] { fs::create_symlink("../elsewhere/victim.bin", out + "/link.bin"); },
       "a symbolic link stands at its name"},
      {"a dangling link", "dangling.bin",
       [&] { fs::create_symlink("../elsewhere/made.bin", out + "/dangling.bin"); },
       "a symbolic link stands at its name"},
      {"a link to a folder", "folder-link",
       [&] { fs::create_directory_symlink("../elsewhere", out + "/folder-link"); },
       "a symbolic link stands at its name"},
      {"a FIFO", "fifo.bin", [&] { ::mkfifo((out + "/fifo.bin").c_str(), 0644); },
       "something other than a regular file"},
      {"a folder", "sub", [&] { fs::create_directory(out + "/sub"); }, "Is a directory"},
      {"a name leading out", "../victim.bin", [] {}, "Invalid argument"},
  };
  const int folder = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  for (const Case& c : cases) {
    fs::remove_all(out);
    fs::create_directory(out);
    // The folder held open is the one made again.
    ::close(folder);
    ASSERT_EQ(::open(out.c_str(), O_RDONLY | O_DIRECTORY), folder);
    c.setup();
    const size_t before = size_t(std::distance(fs::directory_iterator(out), {}));
    std::string error;
    const bool ok = out::write_whole_file_at({folder, c.name, "shown/" + std::string(c.name)},
                                             std::string_view("the output"), &error);
    EXPECT_EQ(ok, c.cause == nullptr) << c.what << ": " << error;
    if (c.cause) {
      EXPECT_NE(error.find("cannot write shown/" + std::string(c.name) + ": " + c.cause),
                std::string::npos)
          << c.what << ": " << error;
    } else {
      EXPECT_EQ(read_all(out + "/" + c.name), "the output") << c.what;
    }
    const size_t after = size_t(std::distance(fs::directory_iterator(out), {}));
    EXPECT_EQ(after, before + (ok && std::string(c.name) == "new.bin" ? 1 : 0))
        << c.what << ": no temporary file is left";
    EXPECT_EQ(read_all(d / "elsewhere/victim.bin"), "keep") << c.what;
    EXPECT_FALSE(fs::exists(d / "elsewhere/made.bin")) << c.what;
    EXPECT_FALSE(fs::exists(d / "victim.bin")) << c.what;
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(d.path / "elsewhere"), {})), 1u)
        << c.what << ": nothing written outside";
  }
  struct stat st {};
  fs::remove_all(out);
  fs::create_directory(out);
  ::close(folder);
  ASSERT_EQ(::open(out.c_str(), O_RDONLY | O_DIRECTORY), folder);
  put(out + "/old.bin", "the old bytes");
  ::chmod((out + "/old.bin").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(
      out::write_whole_file_at({folder, "old.bin", "old.bin"}, std::string_view("x"), &error));
  ASSERT_EQ(::stat((out + "/old.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  ::close(folder);
}

// A write in a folder held open that fails part way (the file may grow no further) leaves
// the old file as it was and no temporary file.
TEST(OutputFile, AFailedWriteInAFolderHeldOpenLeavesNoTemporaryFile) {
  Folder d;
  put(d / "keep.bin", "precious");
  EXPECT_TRUE(under_small_file_limit([&] {
    const int folder = ::open(d.path.c_str(), O_RDONLY | O_DIRECTORY);
    std::string error;
    const bool ok = out::write_whole_file_at({folder, "keep.bin", "keep.bin"},
                                             std::string_view(std::string(1000, 'x')), &error);
    return !ok && error.find("keep.bin: File too large") != std::string::npos;
  })) << "the write did not fail as it should";
  EXPECT_EQ(read_all(d / "keep.bin"), "precious");
  EXPECT_EQ(d.entries(), 1u);
}

TEST(OutputFile, DevicesAreWrittenInPlaceAndNeverRemoved) {
  // Only a real device: a test must never make a regular file under that name.
  struct stat full {};
  if (::stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode))
    GTEST_SKIP() << "no /dev/full here";
  std::string error;
  EXPECT_FALSE(out::write_whole_file("/dev/full", std::string_view("x"), &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
