// The name each folder named keeps below the output folder under --keep-top, and where an
// entry's output goes with and without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/keep_top.h"
#include "platform/utf8_path.h"

namespace {

// The name of the current folder, as "." keeps it.
std::string here() { return utf8_path::to_utf8(std::filesystem::current_path().filename()); }

TEST(KeepTop, NameOfTheFolderNamed) {
  struct Case {
    const char* what;
    std::string folder;
    // Owned strings, because here() returns a temporary that a stored pointer would outlive.
    std::string kept;
  };
  // Taking the last path component as it stands would fail several rows: "a/pics/" ends in an
  // empty one, and in "pics/sub/.." the ".." must first cancel "sub" to leave "pics".
  const Case cases[] = {
      {"a bare name", "pics", "pics"},
      {"the last name in a path", "a/b/pics", "pics"},
      {"a trailing separator", "a/pics/", "pics"},
      {"several trailing separators", "a/pics///", "pics"},
      {"a name with blanks and Cyrillic", "a/мои рисунки", "мои рисунки"},
      {"a name that looks like a picture", "a/old.zo", "old.zo"},
      {"the current folder", ".", here()},
      {"the current folder with a separator", "./", here()},
      {"a parent named by ..", "pics/sub/..", "pics"},
      {"a folder's own .", "a/pics/.", "pics"},
      {"the root has no name", "/", ""},
  };
  // Many rows expect the same "pics", so `what` tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(kept_folder_name(c.folder), c.kept) << c.what;
}

TEST(KeepTop, OutputBelowTheKeptName) {
  const CollectionEntry named{"lone.zo", "lone.zo", false, "", 0};
  const CollectionEntry found{"a/pics/sub/x.zo", "sub/x.zo", true, "", 1};
  const std::vector<std::string> none;
  // The last field of an entry matches a place in this list: `found` has 1, so "pics" goes before
  // "sub/x.zo", while `named` has 0, whose empty name must add nothing, not even a slash.
  const std::vector<std::string> kept = {"", "pics"};
  EXPECT_EQ(output_relative(named, none), "lone.zo");
  EXPECT_EQ(output_relative(found, none), "sub/x.zo");
  EXPECT_EQ(output_relative(named, kept), "lone.zo") << "a file named stays at the top";
  EXPECT_EQ(output_relative(found, kept), "pics/sub/x.zo");
}

}  // namespace
