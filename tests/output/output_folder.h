// A scratch folder for the tests of the whole-file writer, removed with whatever is left in
// it, and reading and putting files whole.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace output_folder {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  // A death test's child runs the test again in a process of its own: it names the folder.
  explicit Folder(const std::string& name = "output_file_test_" + std::to_string(::getpid())) {
    path = fs::path(RZ_BINARY_DIR) / name;
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    // Tests take away the leave to write the folder or a file in it.
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::directory_iterator(path, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string operator/(const std::string& name) const { return path.string() + "/" + name; }
  size_t entries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(path)) ++n;
    return n;
  }
};

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace output_folder
