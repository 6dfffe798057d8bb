// Reading a folder's regular files: the system's part of the folder services.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace folder {

// The names (as the file system gives them: UTF-8) of the regular files, or links to one, in
// the folder `dir` (a name of the file system; "." the current folder) that `keep` accepts,
// at most `limit` of them, in the folder's own order. None when the folder cannot be read.
std::vector<std::string> regular_files(const std::string& dir,
                                       const std::function<bool(const std::string&)>& keep,
                                       size_t limit);

}  // namespace folder
