// Reading a folder's regular files, the same table on every system: what is kept, what is
// passed over, and the limit on how many are read.
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
// Links need a privilege on Windows, which the test programs do not have.
constexpr bool kLinks = kSystem != "win32";

// A folder of files, folders and (where they can be made) links, removed at the end.
struct Listed {
  fs::path dir = fs::path(RZ_BINARY_DIR) / ("folder_listing_test_" + std::to_string(::getpid()));
  Listed() {
    fs::remove_all(dir);
    fs::create_directories(dir / "sub.zo");  // a folder, whatever its name says
    for (const char* name : {"a.zo", "b.ZO", "c.txt", "рисунок.zo"})
      std::ofstream(dir / fs::path(reinterpret_cast<const char8_t*>(name))) << name;
    if (kLinks) {
      fs::create_symlink("a.zo", dir / "link.zo");             // to a file: counts
      fs::create_symlink("missing.zo", dir / "dangling.zo");   // to nothing: does not
      fs::create_directory_symlink("sub.zo", dir / "dir.zo");  // to a folder: does not
    }
  }
  ~Listed() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

bool ends_in_zo(const std::string& name) {
  return name.size() >= 3 && name.compare(name.size() - 3, 3, ".zo") == 0;
}

TEST(FolderListing, KeepsTheRegularFilesTheCallerWants) {
  const Listed folder;
  std::set<std::string> every = {"a.zo", "b.ZO", "c.txt", "рисунок.zo"};
  std::set<std::string> zo = {"a.zo", "рисунок.zo"};
  if (kLinks) every.insert("link.zo"), zo.insert("link.zo");
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> keep;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"every name", [](const std::string&) { return true; }, every},
      {"names ending in .zo", ends_in_zo, zo},
      {"no name", [](const std::string&) { return false; }, {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = folder::regular_files(folder.dir.string(), c.keep, 1000);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), c.names) << c.what;
    EXPECT_EQ(got.size(), c.names.size()) << c.what << ": each name once";
  }
}

TEST(FolderListing, ReadsNoMoreThanTheLimit) {
  const Listed folder;
  const auto all = [](const std::string&) { return true; };
  const std::vector<std::string> every = folder::regular_files(folder.dir.string(), all, 1000);
  for (size_t limit : {size_t(0), size_t(1), size_t(2), every.size(), every.size() + 1}) {
    const std::vector<std::string> got = folder::regular_files(folder.dir.string(), all, limit);
    EXPECT_EQ(got.size(), std::min(limit, every.size())) << "limit " << limit;
    for (const std::string& name : got)
      EXPECT_NE(std::find(every.begin(), every.end(), name), every.end()) << name;
  }
}

TEST(FolderListing, AFolderThatCannotBeReadHasNoFiles) {
  const Listed folder;
  const auto all = [](const std::string&) { return true; };
  for (const fs::path& dir : {folder.dir / "missing", folder.dir / "a.zo"})
    EXPECT_TRUE(folder::regular_files(dir.string(), all, 1000).empty()) << dir;
  EXPECT_TRUE(folder::regular_files((folder.dir / "sub.zo").string(), all, 1000).empty());
}

}  // namespace
