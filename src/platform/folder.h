// Folder services: the order of names a person expects, and the neighbours of a file among
// the files of its folder whose names end in a given extension.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which file FindFolderFile looks for, relative to the name of the path given.
constexpr int FIND_FIRST = 0;
constexpr int FIND_LAST = 1;
constexpr int FIND_NEXT = 2;
constexpr int FIND_PREVIOUS = 3;

// < 0, 0 or > 0 as a comes before, with or after b in the order a person expects: letters
// without regard to case (Latin, then the Cyrillic of code page 1251 in its alphabet's
// order), runs of digits by their value ("a2" before "a10"), then, to keep the order total,
// the bytes themselves.
int CompareNames(const char* a, const char* b);

// Among the regular files (or links to them) of the folder of `path` whose names end in
// `extension` (".zo") in any case, the first, the last, or the one right after or before
// path's own name in the order of CompareNames; path's own file need not exist. Names are as
// the program holds them (code page 1251 where it can hold them, else the file system's
// UTF-8). 1 with the folder and the name in `out` (cut to `size`, never overrun), 0 when there
// is none: at either end, no such file, or no folder to read. A name that would not fit `out`
// is passed over.
int FindFolderFile(const char* path, const char* extension, int which, char* out, size_t size);

namespace folder {

// The names of FindFolderFile's files in the folder `dir` (as the program holds names; empty:
// the current folder), sorted with CompareNames. At most `limit` names are read, so that a
// folder of millions stays bounded in time and memory.
std::vector<std::string> matching_names(const std::string& dir, std::string_view extension,
                                        size_t limit = 100000);
// Whether the file-system name (UTF-8) `a` comes before `b` in the order of CompareNames,
// each taken as the program holds it: for lists of names on a screen.
bool before_on_screen(const std::string& a, const std::string& b);
// The folder part of a path, with its final separator ("" for a bare name), and the name
// part, by the rules of this system's paths (platform/path_split.h).
std::string_view folder_of(std::string_view path);
std::string_view name_of(std::string_view path);

}  // namespace folder
