// Reading a folder's regular files: the names kept, at most so many, in the folder's order,
// over the system's reading of the folder (folder_listing_system.h).
#include "platform/folder_listing.h"

#include "platform/folder_listing_system.h"

namespace folder {

std::vector<std::string> regular_files(const std::string& dir,
                                       const std::function<bool(const std::string&)>& keep,
                                       size_t limit) {
  std::vector<std::string> names;
  if (limit == 0) return names;
  system::each_entry(dir, [&](const std::string& name, const std::function<bool()>& regular) {
    if (keep(name) && regular()) names.push_back(name);
    return names.size() < limit;
  });
  return names;
}

}  // namespace folder
