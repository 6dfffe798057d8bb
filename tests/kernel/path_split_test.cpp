// Paths cut into folder and name: the same table on every system, with the answer of each.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "case_name.h"
#include "platform/path_split.h"

namespace {

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;
constexpr bool kWindows = kSystem == "win32";

struct Case {
  const char* what;
  const char* path;
  const char* posix_folder;  // the folder part on POSIX and in the browser
  const char* win32_folder;  // ... and on Windows
};

const Case cases[] = {
    {"bare name", "x.zo", "", ""},
    {"empty path", "", "", ""},
    {"relative folder", "a/b/x.zo", "a/b/", "a/b/"},
    {"root", "/x.zo", "/", "/"},
    {"trailing slash", "a/b/", "a/b/", "a/b/"},
    {"backslashes", "a\\b\\x.zo", "", "a\\b\\"},
    {"both slashes", "a/b\\x.zo", "a/", "a/b\\"},
    {"drive and folder", "C:\\pics\\x.zo", "", "C:\\pics\\"},
    {"drive alone", "C:x.zo", "", "C:"},
    {"lower-case drive", "d:/x.zo", "d:/", "d:/"},
    {"colon after a longer name", "ab:x.zo", "", ""},
    {"digit is no drive", "1:x.zo", "", ""},
    {"network share", "\\\\host\\share\\x.zo", "", "\\\\host\\share\\"},
    {"names outside ASCII", "Рисунки/x.zo", "Рисунки/", "Рисунки/"},
};

class PathSplit : public testing::TestWithParam<Case> {};

TEST_P(PathSplit, FolderAndNameMakeThePathAgain) {
  const Case& c = GetParam();
  const std::string_view path = c.path;
  const std::string_view folder = kWindows ? c.win32_folder : c.posix_folder;
  EXPECT_EQ(path_split::folder_part(path), folder);
  EXPECT_EQ(path_split::folder_length(path), folder.size());
  EXPECT_EQ(path_split::name_part(path), path.substr(folder.size()));
}

INSTANTIATE_TEST_SUITE_P(Paths, PathSplit, testing::ValuesIn(cases), testnames::ByWhat());

TEST(PathSplit, SeparatorsAndDrivesOfThisSystem) {
  EXPECT_TRUE(path_split::is_separator('/'));
  EXPECT_EQ(path_split::is_separator('\\'), kWindows);
  EXPECT_FALSE(path_split::is_separator(':'));
  EXPECT_EQ(path_split::drive_length("Z:\\"), kWindows ? 2u : 0u);
  EXPECT_EQ(path_split::drive_length("Z"), 0u);
}

// The form the programs hold paths in: one separator on Windows, the path as given on POSIX.
struct FormCase {
  const char* what;
  const char* path;
  const char* win32_form;  // on POSIX and in the browser every path stays as it is
};

const FormCase form_cases[] = {
    {"bare name", "x.zo", "x.zo"},
    {"already slashed", "a/b/x.zo", "a/b/x.zo"},
    {"backslashes", "a\\b\\x.zo", "a/b/x.zo"},
    {"mixed separators", "a/b\\c/x.zo", "a/b/c/x.zo"},
    {"drive", "C:\\users\\me\\x.zo", "C:/users/me/x.zo"},
    {"drive-relative", "C:x.zo", "C:x.zo"},
    {"network share", "\\\\host\\share\\x.zo", "//host/share/x.zo"},
    {"names outside ASCII", "Мои рисунки\\подпапка", "Мои рисунки/подпапка"},
    {"trailing separator", "pics\\", "pics/"},
    {"the system's namespace left whole", "\\\\?\\C:\\x.zo", "\\\\?\\C:\\x.zo"},
    {"a device path left whole", "\\\\.\\pipe\\x", "\\\\.\\pipe\\x"},
    {"empty", "", ""},
};

class ProgramForm : public testing::TestWithParam<FormCase> {};

TEST_P(ProgramForm, OneSeparatorOnWindows) {
  const FormCase& c = GetParam();
  std::string path = c.path;
  path_split::to_program_form(path);
  EXPECT_EQ(path, kWindows ? c.win32_form : c.path);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramForm, testing::ValuesIn(form_cases), testnames::ByWhat());

}  // namespace
