// std::filesystem paths made from the programs' UTF-8 names: the same names come back, and a
// folder made through such a path is the one the C library's calls, which take the names as
// they are, find by the same name (on Windows a path made from the narrow name itself would
// be in the ANSI code page instead).
#include "platform/utf8_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "case_name.h"
#include "support/test_files.h"

namespace {

struct Case {
  const char* what;
  const char* name;
};

const Case cases[] = {
    {"ASCII", "plain"},
    {"Cyrillic with a blank", "Мои рисунки"},
    {"Greek and CJK", "αβγ 図形"},
    {"beyond the first plane", "звезда 😀"},
};

class Utf8Path : public testing::TestWithParam<Case> {};

TEST_P(Utf8Path, TheNameComesBack) {
  const std::string name = GetParam().name;
  EXPECT_EQ(utf8_path::to_utf8(utf8_path::to_path(name)), name);
  const std::string nested = name + "/" + name + ".zo";
  EXPECT_EQ(utf8_path::to_utf8(utf8_path::to_path(nested).filename()), name + ".zo");
}

TEST_P(Utf8Path, TheFolderMadeIsTheOneTheCLibraryFinds) {
  const test_files::Scratch scratch("utf8-path");
  const std::string folder = scratch.path(GetParam().name);
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::create_directories(utf8_path::to_path(folder + "/sub"), ec))
      << ec.message();
  // Written by its UTF-8 name through the C library, found and listed through the paths.
  FILE* f = std::fopen((folder + "/sub/x.zo").c_str(), "wb");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::is_regular_file(utf8_path::to_path(folder + "/sub/x.zo")));
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(utf8_path::to_path(scratch.path(""))))
    names.push_back(utf8_path::to_utf8(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8Path, testing::ValuesIn(cases), testnames::ByWhat());

}  // namespace
