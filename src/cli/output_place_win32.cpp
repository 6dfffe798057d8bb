// Folders of outputs on Windows: each held open so that it cannot be renamed or removed, a
// link on the way or at the output's name told by its own attributes, and files known by
// volume and file index.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/output_place.h"
#include "cli/output_place_system.h"
#include "platform/held_folder_win32.h"
#include "platform/utf16_win32.h"

namespace {

// The path of `name` in the held folder `folder`.
std::wstring path_in(int folder, const std::string& name) {
  return win32::held_path(folder) + L"\\" + win32::wide(name);
}

// When the file at `path` was last written, in the whole seconds the C library keeps.
bool write_time_of(const std::wstring& path, WriteTime* written) {
  struct _stat64 st {};
  if (::_wstat64(path.c_str(), &st) != 0) return false;
  *written = {int64_t(st.st_mtime), 0};
  return true;
}

}  // namespace

int open_folder_in(int folder, const std::string& name, bool make, FolderFault* fault) {
  const std::wstring path = path_in(folder, name);
  std::string cause;
  win32::Standing there = win32::standing_at(path, &cause);
  if (make && there == win32::Standing::nothing) {
    if (::_wmkdir(path.c_str()) != 0 && errno != EEXIST) {
      *fault = {FolderFault::Kind::cannot_make, std::strerror(errno)};
      return -1;
    }
    there = win32::standing_at(path, &cause);
  }
  const int next = there == win32::Standing::folder ? win32::hold_folder(path, false) : -1;
  if (next >= 0) return next;
  const int code = errno;
  if (there == win32::Standing::link || there == win32::Standing::file ||
      there == win32::Standing::device || code == ELOOP || code == ENOTDIR)
    *fault = {FolderFault::Kind::not_a_folder, ""};
  else if (there == win32::Standing::unknown) *fault = {FolderFault::Kind::other, cause};
  else *fault = {FolderFault::Kind::other, std::strerror(code)};
  return -1;
}

AtName what_stands_at(int folder, const std::string& name, uint64_t* dev, uint64_t* ino,
                      WriteTime* written, std::string* why) {
  const std::wstring path = path_in(folder, name);
  std::string cause;
  switch (win32::standing_at(path, &cause)) {
    case win32::Standing::nothing: return AtName::nothing;
    case win32::Standing::link: return AtName::link;
    case win32::Standing::folder: return AtName::folder;
    case win32::Standing::device: return AtName::other;
    case win32::Standing::unknown: *why = cause; return AtName::unknown;
    case win32::Standing::file: break;
  }
  // A file whose identity or time cannot be told is taken as no file there.
  return win32::identity_of_path(path, dev, ino) && write_time_of(path, written) ? AtName::file
                                                                                 : AtName::nothing;
}

bool folder_identity(int folder, uint64_t* dev, uint64_t* ino, std::string* why) {
  if (win32::identity_of_descriptor(folder, dev, ino)) return true;
  *why = std::strerror(EIO);
  return false;
}

bool file_identity(const std::string& path, uint64_t* dev, uint64_t* ino) {
  return win32::identity_of_path(win32::wide(path), dev, ino);
}

bool file_write_time(const std::string& path, WriteTime* written) {
  return write_time_of(win32::wide(path), written);
}
