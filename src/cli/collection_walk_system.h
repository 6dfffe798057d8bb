// The system's side of the walk of the collection (collection_walk_posix.cpp,
// collection_walk_win32.cpp): one named folder walked through the system's own calls.
#pragma once
#include <string>
#include <vector>

#include "cli/collection_walk.h"

// Walks the folder `root` recursively, appending to `out` each picture file and each fault
// met, in any order (the caller sorts them), as collect_pictures tells; a folder below it
// that is the folder `leave_out` (by identity; "" or missing: none) is passed by.
void walk_folder(const std::string& root, const std::string& leave_out,
                 std::vector<CollectionEntry>& out);

// How the entry at `rel` below `root` is shown: below the folder as it was named.
std::string shown_in_walk(const std::string& root, const std::string& rel);
// An entry found in the walk of `root`, at `rel` below it: a picture to work on when `fault`
// is empty.
CollectionEntry walk_entry(const std::string& root, const std::string& rel, std::string fault);
