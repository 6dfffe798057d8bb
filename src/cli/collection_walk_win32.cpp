// The walk of a named folder on Windows: through std::filesystem with UTF-8 names, links told
// by the system's own attributes.
#include <filesystem>
#include <system_error>

#include "cli/collection_walk.h"
#include "cli/collection_walk_system.h"
#include "cli/messages.h"
#include "platform/catalogue.h"
#include "platform/held_folder_win32.h"
#include "platform/utf16_win32.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

std::string cannot_read(const std::string& why) {
  return printed(catalogue::text("cannot read: %s"), why.c_str());
}
std::string cannot_read(const std::error_code& ec) { return cannot_read(ec.message()); }

// The folder a walk passes by: its volume and file index, when it exists.
struct LeftOut {
  bool any = false;
  uint64_t volume = 0, index = 0;
  bool is(const std::wstring& path) const {
    uint64_t v = 0, i = 0;
    return any && win32::identity_of_path(path, &v, &i) && v == volume && i == index;
  }
};

// Walks one folder below `root`: `below` is the path relative to root ("" for root itself).
void walk(const std::string& root, const std::string& below, const LeftOut& leave_out,
          std::vector<CollectionEntry>& out) {
  std::error_code ec;
  fs::directory_iterator it(utf8_path::to_path(shown_in_walk(root, below)), ec);
  if (ec) {
    out.push_back(walk_entry(root, below, cannot_read(ec)));
    return;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = utf8_path::to_utf8(it->path().filename());
    const std::string rel = below.empty() ? name : below + "/" + name;
    // The C library's status follows links and junctions alike, and sees no link at all:
    // what stands at the name comes from its own attributes, where a reparse point (a
    // symbolic link, a junction, a link of the Unix host under wine) is marked. A link to a
    // folder followed would take the walk out of the collection, or round a loop until the
    // names grow too long.
    std::string cause;
    const std::wstring wide_name = win32::wide(shown_in_walk(root, rel));
    const win32::Standing own = win32::standing_at(wide_name, &cause);
    if (own == win32::Standing::unknown) {
      out.push_back(walk_entry(root, rel, cannot_read(cause)));
      continue;
    }
    if (own == win32::Standing::nothing) continue;  // gone since it was listed
    if (own == win32::Standing::folder) {
      if (!leave_out.is(wide_name)) walk(root, rel, leave_out, out);
      continue;
    }
    if (own == win32::Standing::link && win32::link_to_folder(wide_name)) continue;
    if (!ends_in_zo(name)) continue;
    std::error_code sec;
    const fs::file_status kind = it->status(sec);
    if (sec) {
      out.push_back(walk_entry(root, rel, cannot_read(sec)));
      continue;
    }
    // A pipe or a device met in a walk could wait for ever or never end: only files are read.
    out.push_back(walk_entry(
        root, rel,
        fs::is_regular_file(kind) ? "" : cannot_read(catalogue::text("not a regular file"))));
  }
  if (ec) out.push_back(walk_entry(root, below, cannot_read(ec)));
}

}  // namespace

void walk_folder(const std::string& root, const std::string& leave_out,
                 std::vector<CollectionEntry>& out) {
  LeftOut left;
  left.any = !leave_out.empty() &&
             win32::standing_at(win32::wide(leave_out), nullptr) == win32::Standing::folder &&
             win32::identity_of_path(win32::wide(leave_out), &left.volume, &left.index);
  walk(root, "", left, out);
}
