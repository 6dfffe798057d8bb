// The scratch folder every system's tests share: made by the system's own call, removed whole.
#include "test_files.h"

#include <system_error>

namespace test_files {

Scratch::Scratch(const std::string& prefix) : dir(new_folder(prefix)) {}

Scratch::~Scratch() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

std::string Scratch::path(const std::string& name) const { return dir.string() + "/" + name; }

}  // namespace test_files
