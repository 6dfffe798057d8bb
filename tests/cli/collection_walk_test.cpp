// The list of pictures by the rules of this system's paths: the name a named file goes by,
// how a file found in a walk is shown below the folder as named, and one walk of a real
// folder. The same tables on every system, with the answer of each.
#include "cli/collection_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "cli/collection_walk_system.h"

namespace {

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
constexpr bool kWindows = kSystem == "win32";

struct NamedCase {
  const char* what;
  const char* name;   // a file named on the command line (none of them exists)
  const char* posix;  // the name it goes by below an output folder
  const char* win32;
};
const NamedCase named_cases[] = {
    {"bare name", "rz-absent.zo", "rz-absent.zo", "rz-absent.zo"},
    {"in folders", "rz-absent/a/x.zo", "x.zo", "x.zo"},
    {"backslashes", "rz-absent\\x.zo", "rz-absent\\x.zo", "x.zo"},
    {"a drive", "Q:rz-absent.zo", "Q:rz-absent.zo", "rz-absent.zo"},
    {"standard input", "-", "-", "-"},
    {"another ending", "rz-absent/notes.txt", "notes.txt", "notes.txt"},
};

class NamedFiles : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedFiles, GoByTheirNamePart) {
  const NamedCase& c = GetParam();
  const std::vector<CollectionEntry> list = collect_pictures({c.name});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, c.name);
  EXPECT_EQ(list[0].relative, kWindows ? c.win32 : c.posix);
  EXPECT_FALSE(list[0].from_folder);
  EXPECT_EQ(list[0].fault, "");
}
INSTANTIATE_TEST_SUITE_P(Names, NamedFiles, testing::ValuesIn(named_cases), testnames::ByWhat());

struct ShownCase {
  const char* what;
  const char* root;  // the folder as named
  const char* rel;   // a file found below it
  const char* posix;
  const char* win32;
};
const ShownCase shown_cases[] = {
    {"folder", "pics", "a/x.zo", "pics/a/x.zo", "pics/a/x.zo"},
    {"the folder itself", "pics", "", "pics", "pics"},
    {"folder with a slash", "pics/", "x.zo", "pics/x.zo", "pics/x.zo"},
    {"the root", "/", "x.zo", "/x.zo", "/x.zo"},
    {"folder with a backslash", "pics\\", "x.zo", "pics\\/x.zo", "pics\\x.zo"},
    {"a drive alone", "Q:", "x.zo", "Q:/x.zo", "Q:x.zo"},
};

class ShownInWalk : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownInWalk, JoinsTheFolderAsNamed) {
  const ShownCase& c = GetParam();
  const std::string shown = kWindows ? c.win32 : c.posix;
  EXPECT_EQ(shown_in_walk(c.root, c.rel), shown);
  const CollectionEntry e = walk_entry(c.root, c.rel, "cannot read: x");
  EXPECT_EQ(e.path, shown);
  EXPECT_EQ(e.relative, c.rel);
  EXPECT_TRUE(e.from_folder);
  EXPECT_EQ(e.fault, "cannot read: x");
}
INSTANTIATE_TEST_SUITE_P(Paths, ShownInWalk, testing::ValuesIn(shown_cases), testnames::ByWhat());

// A small tree walked by the system's own calls: pictures in any case of ".zo", in byte order
// of their paths, subfolders entered, other files left out.
TEST(CollectionWalk, AFolderIsWalkedForItsPictures) {
  namespace fs = std::filesystem;
  const fs::path top = fs::temp_directory_path() / ("rz-walk-" + std::to_string(::getpid()));
  fs::remove_all(top);
  for (const char* file : {"b.zo", "a b.zo", "a/c.ZO", "a/d/e.zo", "notes.txt", "zo"}) {
    fs::create_directories((top / file).parent_path());
    std::ofstream(top / file) << "x";
  }
  const std::u8string utf8 = top.u8string();
  const std::string root(utf8.begin(), utf8.end());
  std::vector<std::string> relatives, paths;
  for (const CollectionEntry& e : collect_pictures({root.c_str()})) {
    EXPECT_EQ(e.fault, "") << e.path;
    EXPECT_TRUE(e.from_folder);
    relatives.push_back(e.relative);
    paths.push_back(e.path);
  }
  EXPECT_EQ(relatives, (std::vector<std::string>{"a b.zo", "a/c.ZO", "a/d/e.zo", "b.zo"}));
  EXPECT_EQ(paths, (std::vector<std::string>{root + "/a b.zo", root + "/a/c.ZO", root + "/a/d/e.zo",
                                             root + "/b.zo"}));
  fs::remove_all(top);
}

}  // namespace
