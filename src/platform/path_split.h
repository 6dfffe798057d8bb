// Paths cut into their folder and their name by the rules of this system: '/' alone ends a
// folder on POSIX; on Windows either slash does, and a drive ("C:") begins a path.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace path_split {

// Whether `c` ends a folder in this system's paths.
bool is_separator(char c);
// The length of the drive that starts `path` ("C:"), 0 where it has none or the system knows
// no drives.
size_t drive_length(std::string_view path);

// The length of `path`'s folder part: up to and with its last separator, or its drive; 0 for
// a bare name.
size_t folder_length(std::string_view path);
// The folder part of `path` with its final separator ("" for a bare name), and the name part.
std::string_view folder_part(std::string_view path);
std::string_view name_part(std::string_view path);

// Rewrites `path` in place in the one form the programs hold and show paths in: on Windows
// each '\' becomes '/', which the system takes alike (drives and network shares included),
// except in a path of the system's own namespaces ("\\?\", "\\.\"), where '\' alone
// cuts; on POSIX a backslash is part of a name and nothing changes.
void to_program_form(std::span<char> path);

}  // namespace path_split
