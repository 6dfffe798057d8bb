// Windows paths: either slash ends a folder, and a letter with a colon is a drive.
#include "platform/path_split.h"

namespace path_split {

bool is_separator(char c) { return c == '/' || c == '\\'; }

size_t drive_length(std::string_view path) {
  const bool letter = path.size() >= 2 &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' ? 2 : 0;
}

void to_program_form(std::span<char> path) {
  const std::string_view text(path.data(), path.size());
  if (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\")) return;
  for (char& c : path)
    if (c == '\\') c = '/';
}

}  // namespace path_split
