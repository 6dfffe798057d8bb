// Makes std::filesystem paths from UTF-8 names and back, through char8_t, which every system
// reads as UTF-8.
#include "platform/utf8_path.h"

namespace utf8_path {

std::filesystem::path to_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string to_utf8(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace utf8_path
