// Running the whole program in front of the scripted headless user: a clean program and
// platform state for every test, picture files in a temporary folder, and readers of the
// recorded menu texts.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backends/headless/headless.h"
#include "platform/codepage.h"
#include "zowrite.h"

// The program's own reset (every program-wide variable back to its start value, the block of
// a picture that an earlier test left loaded freed) and no limit on memory blocks.
void reset_program_state();

// The menu item `id` in a text of win::menu_text: present, checked, greyed.
bool menu_has(const std::string& menu, int id);
bool menu_checked(const std::string& menu, int id);
bool menu_grayed(const std::string& menu, int id);
// Which of the line-width items 307, 308, 309, 310, 316 carry a check mark, as "307" or
// "307 316" (several would break the menu's rule).
std::string line_width_marks(const std::string& menu);

// A small valid picture for a screen of `height` rows: a frame, a diagonal and a character.
zo::Writer sample_picture(int height = zo::kVga);

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // WinMain with this command line, as the desktop viewer calls it; its exit code.
  int run(const std::string& command_line = "");
  // Writes a picture (or raw bytes) into the test's folder; returns the full path.
  std::string write(const std::string& name, const zo::Writer& picture);
  std::string write_bytes(const std::string& name, const std::string& bytes);
  // With forward slashes on Windows too, as the program's names are written.
  std::string path(const std::string& name) const { return dir_.generic_string() + "/" + name; }
  // Makes the test's folder the current directory, for relative names on the command line.
  void enter_folder();

  // The text that a message box shows for a format with one %s.
  static std::string named(const char* format, const std::string& name);

  win::Headless* user = nullptr;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_cwd_;
};
