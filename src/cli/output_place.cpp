// Finds the place of each output below its output folder, making folders on the way,
// without following a link, and opens that folder again when the output is written.
#include "cli/output_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Opens the folder of `relative` below `top` name by one name, each without following a
// link, making those that are missing when `make`; sets *at to where the last name begins.
// -1 with the reason when a folder on the way is a link or no folder.
int open_chain(int top, const std::string& relative, bool make, size_t* at, std::string* why) {
  int folder = ::dup(top);
  if (folder < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  *at = 0;
  for (size_t slash; (slash = relative.find('/', *at)) != std::string::npos; *at = slash + 1) {
    const std::string part = relative.substr(*at, slash - *at);
    if (part.empty()) continue;
    if (make && ::mkdirat(folder, part.c_str(), 0777) != 0 && errno != EEXIST) {
      *why = "cannot make the folder " + relative.substr(0, slash) + ": " + std::strerror(errno);
      ::close(folder);
      return -1;
    }
    const int next =
        ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int code = errno;
    ::close(folder);
    if (next < 0) {
      *why = relative.substr(0, slash) +
             (code == ELOOP || code == ENOTDIR
                  ? ": a symbolic link or a file stands in the place of a folder"
                  : std::string(": ") + std::strerror(code));
      return -1;
    }
    folder = next;
  }
  return folder;
}

}  // namespace

bool place_output(int top, const std::string& relative, OutputPlace* place, std::string* why) {
  size_t at = 0;
  const int folder = open_chain(top, relative, true, &at, why);
  if (folder < 0) return false;
  place->name = relative.substr(at);
  struct stat st {};
  bool ok = ::fstat(folder, &st) == 0;
  place->folder_dev = st.st_dev;
  place->folder_ino = st.st_ino;
  place->exists = false;
  if (ok && ::fstatat(folder, place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      *why = "a symbolic link stands at the output's name; it is not followed";
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      *why = std::strerror(EISDIR);
      ok = false;
    } else if (!S_ISREG(st.st_mode)) {
      *why = "something other than a regular file stands at the output's name";
      ok = false;
    } else {
      place->exists = true;
      place->dev = st.st_dev;
      place->ino = st.st_ino;
    }
  } else if (ok && errno != ENOENT) {
    *why = std::strerror(errno);
    ok = false;
  }
  ::close(folder);
  return ok;
}

int open_placed_folder(int top, const std::string& relative, const OutputPlace& place,
                       std::string* why) {
  size_t at = 0;
  const int folder = open_chain(top, relative, false, &at, why);
  if (folder < 0) return -1;
  struct stat st {};
  if (::fstat(folder, &st) != 0 || st.st_dev != place.folder_dev || st.st_ino != place.folder_ino) {
    *why = "its folder was replaced since it was placed";
    ::close(folder);
    return -1;
  }
  return folder;
}
