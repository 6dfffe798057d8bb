// Runs the whole program in front of the scripted headless user: a clean state for each
// test, picture files in a temporary folder, and readers of the recorded menu texts.
#include "shell_support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/kernel.h"
#include "shell/radez.h"
#include "support/test_files.h"

// Allocation limits outlive a test unless cleared here: the no-memory case sets 1000, which would
// otherwise still apply to the next program run.
void reset_program_state() {
  reset_program();
  kernel::set_alloc_limit(0);
}

namespace {

// The line of item `id` in a menu text, or empty.
std::string item_line(const std::string& menu, int id) {
  std::istringstream in(menu);
  std::string tag = " #" + std::to_string(id);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(tag);
    if (at == std::string::npos) continue;
    size_t end = at + tag.size();
    // The character after the number must be a space or the line's end, so looking for 31 does not
    // stop at " #315".
    if (end == line.size() || line[end] == ' ') return line;
  }
  return {};
}

}  // namespace

bool menu_has(const std::string& menu, int id) { return !item_line(menu, id).empty(); }
// An item missing from the menu gives an empty line and so reads as unchecked; menu_has tells the
// two apart.
bool menu_checked(const std::string& menu, int id) {
  return item_line(menu, id).find(" checked") != std::string::npos;
}
bool menu_grayed(const std::string& menu, int id) {
  return item_line(menu, id).find(" grayed") != std::string::npos;
}

// Marks come out in ascending order, joined by spaces, so a stale second mark yields "307 309" and
// fails a comparison with "307".
std::string line_width_marks(const std::string& menu) {
  std::string out;
  for (int id : {307, 308, 309, 310, 316}) {
    if (!menu_checked(menu, id)) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(id);
  }
  return out;
}

zo::Writer sample_picture(int height) {
  zo::Writer w = zo::Writer::new_format(height, 0, "ZOTEST", "sample");
  w.colour(15).polyline({{0, 0}, {31999, 0}, {31999, 24000}, {0, 24000}, {0, 0}});
  w.colour(12).polyline({{0, 0}, {31999, 24000}});
  w.colour(14).character(16000, 12000, 'A');
  return w;
}

void ShellTest::SetUp() {
  reset_program_state();
  user = &win::Headless::install();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests have '/' in their names, which would otherwise make nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  // As short a folder as /tmp: the program's buffers for names are of fixed size.
  const std::filesystem::path scratch = test_files::short_temp_folder();
  dir_ = scratch / ("rz_shell_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void ShellTest::TearDown() {
  // Leave the folder before deleting it, so the process is not left in a removed directory.
  if (!previous_cwd_.empty()) std::filesystem::current_path(previous_cwd_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  reset_program_state();
}

// Blocks until the program ends, so the user's keys, menu choices and dialog answers must be
// queued beforehand.
int ShellTest::run(const std::string& command_line) {
  return WinMain(1, 0, command_line.c_str(), SW_SHOWNORMAL);
}

std::string ShellTest::write(const std::string& name, const zo::Writer& picture) {
  std::string p = path(name);
  picture.save(p);
  return p;
}

std::string ShellTest::write_bytes(const std::string& name, const std::string& bytes) {
  std::string p = path(name);
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return p;
}

void ShellTest::enter_folder() {
  // Only the first call saves the directory; a second would record the test folder itself.
  if (previous_cwd_.empty()) previous_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
}

// Plain text replacement keeps conversion signs in the name, as in "%s%n%d.zo", literal. The
// format must contain "%s".
std::string ShellTest::named(const char* format, const std::string& name) {
  std::string f = format;
  size_t at = f.find("%s");
  return f.substr(0, at) + name + f.substr(at + 2);
}
