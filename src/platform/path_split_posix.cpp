// POSIX paths: '/' alone ends a folder (a backslash is an ordinary character of a name) and
// there are no drives.
#include "platform/path_split.h"

namespace path_split {

bool is_separator(char c) { return c == '/'; }

size_t drive_length(std::string_view) { return 0; }

void to_program_form(std::span<char>) {}

}  // namespace path_split
