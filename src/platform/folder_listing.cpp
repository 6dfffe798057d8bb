// Reading a folder's regular files through POSIX: readdir, with the type from the folder
// when it knows it.
#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace folder {

std::vector<std::string> regular_files(const std::string& dir,
                                       const std::function<bool(const std::string&)>& keep,
                                       size_t limit) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return names;
  const int dir_fd = dirfd(d.get());
  while (names.size() < limit) {
    const dirent* e = readdir(d.get());
    if (!e) break;
    std::string name = e->d_name;
    if (!keep(name)) continue;
    // A regular file, or a link to one; the type from the folder when it knows it.
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = fstatat(dir_fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace folder
