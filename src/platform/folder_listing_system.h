// Reading a folder's entries: the system's part of the folder listing (folder_listing.h).
#pragma once
#include <functional>
#include <string>

namespace folder::system {

// Told of each entry: its name (UTF-8, never empty) and a question that says whether it is a
// regular file or a link to one, which may ask the system again and so is asked only of the
// names kept. Returns false to stop.
using Visit = std::function<bool(const std::string& name, const std::function<bool()>& regular)>;

// Calls `visit` for each entry of the folder `dir` (a name of the file system) that may be a
// regular file, in the folder's own order: what the folder already says is something else
// (a folder, a device) is passed over. Nothing when the folder cannot be read.
void each_entry(const std::string& dir, const Visit& visit);

}  // namespace folder::system
