// The folder services: the order of names a person expects, which files of a folder count,
// and a file's neighbours at the ends of its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/folder.h"

namespace {

namespace fs = std::filesystem;

// Whether a test may make symbolic links: not on Windows, where they need a privilege.
constexpr bool kLinksMadeFreely = std::string_view(RZ_SYSTEM) != "win32";

struct OrderCase {
  const char* before;
  const char* after;
};

// Each pair in the order a person expects; the test checks both directions.
const OrderCase order_cases[] = {
    {"a2.zo", "A10.zo"},        // numbers by value, letters without regard to case
    {"A10.zo", "b1.ZO"},        // the letter before the number
    {"a.zo", "a1.zo"},          // a shorter name that is the start of the other
    {"img9.zo", "img10.zo"},    //
    {"img10.zo", "img10a.zo"},  //
    {"x1y2.zo", "x1y10.zo"},    // a second run of digits
    {"p007.zo", "p8.zo"},       // leading zeros do not count
    {"p01.zo", "p1.zo"},        // equal to a person: the bytes decide ('0' before '1')
    {"A.zo", "a.zo"},           // the same
    {"n99999999999999999999.zo", "n100000000000000000000.zo"},  // beyond any integer type
    {"z.zo", "\xE0.zo"},                                        // Latin before Cyrillic (1251 а)
    {"\xE0.zo", "\xC1.zo"},                                     // а before Б, case aside
    {"\xC5.zo", "\xB8.zo"},  // Е before ё, which 1251 puts apart from the alphabet
    {"\xA8.zo", "\xE6.zo"},  // Ё before ж
    {"\xDF.zo",
     "\xFF"
     "1.zo"},  // Я before я1
    {"", "a"},
};

TEST(FolderOrder, NamesInTheOrderAPersonExpects) {
  for (const OrderCase& c : order_cases) {
    EXPECT_LT(CompareNames(c.before, c.after), 0) << c.before << " | " << c.after;
    EXPECT_GT(CompareNames(c.after, c.before), 0) << c.after << " | " << c.before;
  }
  EXPECT_EQ(CompareNames("a10.zo", "a10.zo"), 0);
  EXPECT_EQ(CompareNames(nullptr, ""), 0);
}

TEST(FolderOrder, OnScreenNamesFoldCyrillicAsTheProgramHoldsIt) {
  // UTF-8 names of the file system, compared as the program holds them (1251).
  EXPECT_TRUE(
      folder::before_on_screen("\xD0\xB0"
                               "2.zo",
                               "\xD0\x90"
                               "10.zo"));  // а2, А10
  EXPECT_FALSE(
      folder::before_on_screen("\xD0\x90"
                               "10.zo",
                               "\xD0\xB0"
                               "2.zo"));
}

class FolderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rz-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  // Paths as the program writes them, with '/' (on Windows too).
  std::string path(const std::string& name) const { return dir_.generic_string() + "/" + name; }

  // FindFolderFile from the name given, answered as a bare name ("" for none).
  std::string find(const std::string& from, int which) {
    char out[256];
    if (!FindFolderFile(path(from).c_str(), ".zo", which, out, sizeof out)) return "";
    std::string s = out;
    EXPECT_EQ(s.rfind(dir_.generic_string() + "/", 0), 0u) << s;
    return s.substr(dir_.generic_string().size() + 1);
  }

  fs::path dir_;
};

TEST_F(FolderFiles, OnlyRegularFilesEndingInZoInAnyCaseCount) {
  for (const char* n : {"b1.ZO", "a2.zo", "A10.zo", "c.Zo", "d.txt", "zo", ".zo", "e.zoo"})
    touch(n);
  fs::create_directory(dir_ / "f.zo");  // a folder
  std::vector<std::string> counted = {"a2.zo", "A10.zo", "b1.ZO", "c.Zo"};
  if (kLinksMadeFreely) {
    fs::create_symlink(dir_ / "a2.zo", dir_ / "g.zo");    // a link to a picture counts
    fs::create_symlink(dir_ / "missing", dir_ / "h.zo");  // a dangling one does not
    counted.push_back("g.zo");
  }
  EXPECT_EQ(folder::matching_names(dir_.generic_string(), ".zo"), counted);
  EXPECT_EQ(folder::matching_names(dir_.string(), ".zo", 2).size(), 2u);
  EXPECT_TRUE(folder::matching_names((dir_ / "none").string(), ".zo").empty());
}

TEST_F(FolderFiles, NeighboursAndEnds) {
  for (const char* n : {"a2.zo", "A10.zo", "b1.ZO"}) touch(n);
  struct Case {
    const char* from;
    int which;
    const char* want;  // "" : none
  } cases[] = {
      {"a2.zo", FIND_NEXT, "A10.zo"},
      {"A10.zo", FIND_NEXT, "b1.ZO"},
      {"b1.ZO", FIND_NEXT, ""},
      {"a2.zo", FIND_PREVIOUS, ""},
      {"b1.ZO", FIND_PREVIOUS, "A10.zo"},
      {"A10.zo", FIND_FIRST, "a2.zo"},
      {"A10.zo", FIND_LAST, "b1.ZO"},
      {"a5.zo", FIND_NEXT, "A10.zo"},  // a name since gone
      {"a5.zo", FIND_PREVIOUS, "a2.zo"},
      {"zz.zo", FIND_NEXT, ""},
      {"a2.zo", 99, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.from, c.which), c.want) << c.from << " " << c.which;
}

TEST_F(FolderFiles, AnEmptyFolderAndABufferTooSmall) {
  EXPECT_EQ(find("a.zo", FIND_FIRST), "");
  touch("a.zo");
  touch("a-much-longer-name.zo");
  // Room for the folder and the short name only: the long one is passed over.
  char out[512];
  const size_t room = path("a.zo").size() + 1;
  ASSERT_EQ(FindFolderFile(path("a.zo").c_str(), ".zo", FIND_PREVIOUS, out, room), 0);
  ASSERT_EQ(FindFolderFile(path("b.zo").c_str(), ".zo", FIND_PREVIOUS, out, room), 1);
  EXPECT_EQ(std::string(out), path("a.zo"));
}

TEST_F(FolderFiles, ABareNameIsLookedForInTheCurrentFolder) {
  touch("a.zo");
  touch("b.zo");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  char out[64];
  int found = FindFolderFile("a.zo", ".zo", FIND_NEXT, out, sizeof out);
  fs::current_path(before);
  ASSERT_EQ(found, 1);
  EXPECT_STREQ(out, "b.zo");
}

}  // namespace
