// Turns the files and folders named on the command line into the list of picture files.
#include "cli/collection_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "cli/collection_walk_system.h"
#include "platform/path_split.h"

std::string shown_in_walk(const std::string& root, const std::string& rel) {
  if (rel.empty()) return root;
  // A name that ends in a separator (or is a drive) takes the path below it as it is.
  return path_split::folder_length(root) == root.size() ? root + rel : root + "/" + rel;
}

CollectionEntry walk_entry(const std::string& root, const std::string& rel, std::string fault) {
  return {shown_in_walk(root, rel), rel, true, std::move(fault)};
}

bool ends_in_zo(const std::string& name) {
  const size_t n = name.size();
  return n >= 3 && name[n - 3] == '.' && std::tolower((unsigned char)name[n - 2]) == 'z' &&
         std::tolower((unsigned char)name[n - 1]) == 'o';
}

bool names_folder(const char* name) {
  // Trailing separators are left to the folder they end ("pics/", "pics\\" as a shell's
  // completion leaves them): the Windows C library's stat refuses them. A root keeps one.
  std::string folder = name;
  const size_t keep = path_split::drive_length(folder) + 1;
  while (folder.size() > keep && path_split::is_separator(folder.back())) folder.pop_back();
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<CollectionEntry> collect_pictures(const std::vector<const char*>& names,
                                              const std::string& leave_out) {
  std::vector<CollectionEntry> list;
  for (size_t operand = 0; operand < names.size(); ++operand) {
    const char* name = names[operand];
    if (!names_folder(name)) {
      list.push_back({name, std::string(path_split::name_part(name)), false, "", operand});
      continue;
    }
    std::vector<CollectionEntry> found;
    walk_folder(name, leave_out, found);
    for (CollectionEntry& e : found) e.operand = operand;
    // Byte order of the relative paths, so "a/b.zo" and "a b.zo" sort the same everywhere.
    std::stable_sort(
        found.begin(), found.end(),
        [](const CollectionEntry& a, const CollectionEntry& b) { return a.relative < b.relative; });
    list.insert(list.end(), std::make_move_iterator(found.begin()),
                std::make_move_iterator(found.end()));
  }
  return list;
}
