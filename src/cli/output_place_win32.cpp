// Finds the place of each output below its output folder on Windows, making folders on the
// way, each held open so that it cannot be renamed or removed, refusing a link on the way
// or at the output's name, and opens that folder again when the output is written.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/output_place.h"
#include "platform/win32/held_folder.h"

namespace {

// The folder of `relative` below `top`, name by name, each held and none a link, making
// those that are missing when `make`; sets *at to where the last name begins. -1 with the
// reason when a folder on the way is a link or no folder.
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
    const std::wstring path = win32::held_path(folder) + L"\\" + win32::wide(part);
    std::string cause;
    win32::Standing there = win32::standing_at(path, &cause);
    if (make && there == win32::Standing::nothing) {
      if (::_wmkdir(path.c_str()) != 0 && errno != EEXIST) {
        *why = "cannot make the folder " + relative.substr(0, slash) + ": " + std::strerror(errno);
        ::close(folder);
        return -1;
      }
      there = win32::standing_at(path, &cause);
    }
    const int next = there == win32::Standing::folder ? win32::hold_folder(path, false) : -1;
    const int code = errno;
    ::close(folder);
    if (next < 0) {
      *why = relative.substr(0, slash) +
             (there == win32::Standing::link || there == win32::Standing::file ||
                      there == win32::Standing::device || code == ELOOP || code == ENOTDIR
                  ? ": a symbolic link or a file stands in the place of a folder"
              : there == win32::Standing::unknown ? ": " + cause
                                                  : std::string(": ") + std::strerror(code));
      return -1;
    }
    folder = next;
  }
  return folder;
}

}  // namespace

bool file_identity(const std::string& path, uint64_t* dev, uint64_t* ino) {
  return win32::identity_of_path(win32::wide(path), dev, ino);
}

bool place_output(int top, const std::string& relative, OutputPlace* place, std::string* why) {
  size_t at = 0;
  const int folder = open_chain(top, relative, true, &at, why);
  if (folder < 0) return false;
  place->name = relative.substr(at);
  place->exists = false;
  bool ok = win32::identity_of_descriptor(folder, &place->folder_dev, &place->folder_ino);
  if (!ok) *why = std::strerror(EIO);
  const std::wstring path = win32::held_path(folder) + L"\\" + win32::wide(place->name);
  std::string cause;
  switch (ok ? win32::standing_at(path, &cause) : win32::Standing::nothing) {
    case win32::Standing::nothing: break;
    case win32::Standing::link:
      *why = "a symbolic link stands at the output's name; it is not followed";
      ok = false;
      break;
    case win32::Standing::folder:
      *why = std::strerror(EISDIR);
      ok = false;
      break;
    case win32::Standing::device:
      *why = "something other than a regular file stands at the output's name";
      ok = false;
      break;
    case win32::Standing::unknown:
      *why = cause;
      ok = false;
      break;
    case win32::Standing::file:
      place->exists = win32::identity_of_path(path, &place->dev, &place->ino);
      break;
  }
  ::close(folder);
  return ok;
}

int open_placed_folder(int top, const std::string& relative, const OutputPlace& place,
                       std::string* why) {
  size_t at = 0;
  const int folder = open_chain(top, relative, false, &at, why);
  if (folder < 0) return -1;
  uint64_t dev = 0, ino = 0;
  if (!win32::identity_of_descriptor(folder, &dev, &ino) || dev != place.folder_dev ||
      ino != place.folder_ino) {
    *why = "its folder was replaced since it was placed";
    ::close(folder);
    return -1;
  }
  return folder;
}
