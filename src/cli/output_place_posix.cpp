// Folders of outputs on Linux: opened below their parent's descriptor with O_NOFOLLOW, and
// known by device and inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/output_place.h"
#include "cli/output_place_system.h"

int open_folder_in(int folder, const std::string& name, bool make, FolderFault* fault) {
  // A name already there passes, even a link or a plain file: the open below judges it. The umask
  // narrows 0777.
  if (make && ::mkdirat(folder, name.c_str(), 0777) != 0 && errno != EEXIST) {
    *fault = {FolderFault::Kind::cannot_make, std::strerror(errno)};
    return -1;
  }
  // O_NOFOLLOW guards only the last part of a path, so `name` has to be a single name; the caller
  // walks a/b/c one folder at a time.
  const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (next >= 0) return next;
  const int code = errno;
  // A link gives ELOOP or ENOTDIR, a plain file ENOTDIR, so both codes share one fault.
  if (code == ELOOP || code == ENOTDIR) *fault = {FolderFault::Kind::not_a_folder, ""};
  else *fault = {FolderFault::Kind::other, std::strerror(code)};
  return -1;
}

AtName what_stands_at(int folder, const std::string& name, uint64_t* dev, uint64_t* ino,
                      WriteTime* written, std::string* why) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Only ENOENT means the name is free; another failure, such as EACCES, stops the output with
    // its reason.
    if (errno == ENOENT) return AtName::nothing;
    *why = std::strerror(errno);
    return AtName::unknown;
  }
  // From here `why` stays unset, and the identity and time are filled in for a regular file alone.
  if (S_ISLNK(st.st_mode)) return AtName::link;
  if (S_ISDIR(st.st_mode)) return AtName::folder;
  if (!S_ISREG(st.st_mode)) return AtName::other;
  *dev = st.st_dev;
  *ino = st.st_ino;
  *written = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return AtName::file;
}

bool folder_identity(int folder, uint64_t* dev, uint64_t* ino, std::string* why) {
  struct stat st {};
  // Asks the open descriptor, not a path, so a rename meanwhile cannot change which folder is
  // described.
  if (::fstat(folder, &st) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  *dev = st.st_dev;
  *ino = st.st_ino;
  return true;
}

bool file_identity(const std::string& path, uint64_t* dev, uint64_t* ino) {
  struct stat st {};
  // A link whose target is gone fails here, as a missing file does.
  if (::stat(path.c_str(), &st) != 0) return false;
  *dev = st.st_dev;
  *ino = st.st_ino;
  return true;
}

bool file_write_time(const std::string& path, WriteTime* written) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *written = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}
