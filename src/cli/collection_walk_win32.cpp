// Turning the files and folders named on the command line into the list of pictures, on
// Windows: the folders walked through std::filesystem with UTF-8 names, links told by the
// system's own attributes.
#include "cli/collection_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/win32/held_folder.h"

namespace fs = std::filesystem;

namespace {

// The tool's names are UTF-8; Windows names are wide, converted both ways.
fs::path as_path(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}
std::string name_of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::string cannot_read(const std::error_code& ec) { return "cannot read: " + ec.message(); }

// Walks one folder below `root`: `below` is the path relative to root ("" for root itself).
void walk(const std::string& root, const std::string& below, std::vector<CollectionEntry>& out) {
  auto shown = [&](const std::string& rel) {
    if (rel.empty()) return root;
    return root.empty() || root.back() == '/' ? root + rel : root + "/" + rel;
  };
  std::error_code ec;
  fs::directory_iterator it(as_path(shown(below)), ec);
  if (ec) {
    out.push_back({shown(below), below, true, cannot_read(ec)});
    return;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = name_of(it->path().filename());
    const std::string rel = below.empty() ? name : below + "/" + name;
    // The C library's status follows links and junctions alike, and sees no link at all:
    // what stands at the name comes from its own attributes, where a reparse point (a
    // symbolic link, a junction, a link of the Unix host under wine) is marked. A link to a
    // folder followed would take the walk out of the collection, or round a loop until the
    // names grow too long.
    std::string cause;
    const std::wstring wide_name = win32::wide(shown(rel));
    const win32::Standing own = win32::standing_at(wide_name, &cause);
    if (own == win32::Standing::unknown) {
      out.push_back({shown(rel), rel, true, "cannot read: " + cause});
      continue;
    }
    if (own == win32::Standing::nothing) continue;  // gone since it was listed
    if (own == win32::Standing::folder) {
      walk(root, rel, out);
      continue;
    }
    if (own == win32::Standing::link && win32::link_to_folder(wide_name)) continue;
    if (!ends_in_zo(name)) continue;
    std::error_code sec;
    const fs::file_status kind = it->status(sec);
    if (sec) {
      out.push_back({shown(rel), rel, true, cannot_read(sec)});
      continue;
    }
    // A pipe or a device met in a walk could wait for ever or never end: only files are read.
    out.push_back({shown(rel), rel, true,
                   fs::is_regular_file(kind) ? "" : "cannot read: not a regular file"});
  }
  if (ec) out.push_back({shown(below), below, true, cannot_read(ec)});
}

}  // namespace

bool ends_in_zo(const std::string& name) {
  const size_t n = name.size();
  return n >= 3 && name[n - 3] == '.' && std::tolower((unsigned char)name[n - 2]) == 'z' &&
         std::tolower((unsigned char)name[n - 1]) == 'o';
}

bool names_folder(const char* name) {
  struct stat st {};
  return ::stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<CollectionEntry> collect_pictures(const std::vector<const char*>& names) {
  std::vector<CollectionEntry> list;
  for (const char* name : names) {
    if (!names_folder(name)) {
      const std::string path = name;
      const size_t slash = path.rfind('/');
      list.push_back({path, slash == std::string::npos ? path : path.substr(slash + 1), false, ""});
      continue;
    }
    std::vector<CollectionEntry> found;
    walk(name, "", found);
    // Byte order of the relative paths, so "a/b.zo" and "a b.zo" sort the same everywhere.
    std::stable_sort(
        found.begin(), found.end(),
        [](const CollectionEntry& a, const CollectionEntry& b) { return a.relative < b.relative; });
    list.insert(list.end(), std::make_move_iterator(found.begin()),
                std::make_move_iterator(found.end()));
  }
  return list;
}
