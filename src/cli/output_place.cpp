// Finds the place of each output below its output folder, making folders on the way,
// without following a link, and opens that folder again when the output is written.
#include "cli/output_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/messages.h"
#include "cli/output_place_system.h"
#include "platform/catalogue.h"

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
    FolderFault fault;
    const int next = open_folder_in(folder, part, make, &fault);
    ::close(folder);
    if (next < 0) {
      const std::string way = relative.substr(0, slash);
      switch (fault.kind) {
        case FolderFault::Kind::cannot_make:
          *why = printed(catalogue::text("cannot make the folder %s: %s"), way.c_str(),
                         fault.words.c_str());
          break;
        case FolderFault::Kind::not_a_folder:
          *why = printed(
              catalogue::text("%s: a symbolic link or a file stands in the place of a folder"),
              way.c_str());
          break;
        case FolderFault::Kind::other: *why = way + ": " + fault.words; break;
      }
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
  place->exists = false;
  bool ok = folder_identity(folder, &place->folder_dev, &place->folder_ino, why);
  if (ok) {
    switch (what_stands_at(folder, place->name, &place->dev, &place->ino, &place->written, why)) {
      case AtName::nothing: break;
      case AtName::file: place->exists = true; break;
      case AtName::link:
        *why = catalogue::text("a symbolic link stands at the output's name; it is not followed");
        ok = false;
        break;
      case AtName::folder:
        *why = std::strerror(EISDIR);
        ok = false;
        break;
      case AtName::other:
        *why = catalogue::text("something other than a regular file stands at the output's name");
        ok = false;
        break;
      case AtName::unknown: ok = false; break;
    }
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
  std::string ignored;
  if (!folder_identity(folder, &dev, &ino, &ignored) || dev != place.folder_dev ||
      ino != place.folder_ino) {
    *why = catalogue::text("its folder was replaced since it was placed");
    ::close(folder);
    return -1;
  }
  return folder;
}

bool placed_not_older(const OutputPlace& place, const std::string& input) {
  WriteTime in;
  if (!place.exists || !file_write_time(input, &in)) return false;
  if (place.written.sec != in.sec) return place.written.sec > in.sec;
  return place.written.nsec >= in.nsec;
}
