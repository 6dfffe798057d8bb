// Reading a folder's entries through POSIX: readdir, with the type from the folder when it
// knows it.
#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/folder_listing_system.h"

namespace folder::system {

void each_entry(const std::string& dir, const Visit& visit) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return;
  const int dir_fd = dirfd(d.get());
  while (const dirent* e = readdir(d.get())) {
    const unsigned char type = e->d_type;
    if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
    // A link, or an entry whose type the folder does not say, is looked at.
    const auto regular = [&] {
      struct stat st {};
      return type == DT_REG || (fstatat(dir_fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode));
    };
    if (!visit(e->d_name, regular)) return;
  }
}

}  // namespace folder::system
