// Cuts paths into folder and name over the system's separators and drives.
#include "platform/path_split.h"

namespace path_split {

size_t folder_length(std::string_view path) {
  const size_t drive = drive_length(path);
  for (size_t i = path.size(); i > drive; --i)
    if (is_separator(path[i - 1])) return i;
  return drive;
}

std::string_view folder_part(std::string_view path) { return path.substr(0, folder_length(path)); }

std::string_view name_part(std::string_view path) { return path.substr(folder_length(path)); }

}  // namespace path_split
