// Writing an output file whole or not at all.
//
// A regular file that holds something (or a name that does not exist yet) is written to a
// temporary file in the same folder, flushed to the disk and renamed over the target only
// when complete, so a failed or interrupted write leaves the target exactly as it was. An
// existing empty regular file is written in place instead, since whoever made it empty may
// be holding it open to read the output back (thumbnail services do): truncated, written
// and flushed to the disk; a failed or interrupted write leaves it empty again. A symbolic link is
// followed: its final target is what gets replaced, the link itself stays. A target that is
// not a regular file (a device, a FIFO) is written directly and never removed; "-" is
// standard output. write_whole_file_at writes relative to a folder held open instead, and
// follows nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace out {

// "cannot write SHOWN: WHY", the refusal of every output, in the chosen catalogue's
// language (catalogue.h; the English source where a program chose none).
std::string cannot_write(const std::string& shown, const std::string& why);

// Returns false and sets *error (the path and the system's words for the cause) on failure.
bool write_whole_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error);
bool write_whole_file(const std::string& path, std::string_view text, std::string* error);

// One name (no slash) in a folder held open, and the path that names it in messages.
struct FolderEntry {
  int folder = -1;
  std::string name;
  std::string shown;
};

// Opens the folder `path` to write names in with write_whole_file_at: a descriptor to close
// with close(), or -1 with errno set. The folder is the caller's to name, links and all.
int open_folder(const std::string& path);

// Writes to a name in a folder held open, following nothing at that name: the temporary
// file is made in that folder with O_EXCL and O_NOFOLLOW, flushed to the disk and renamed
// over the name within the folder, and removed on failure or when a cleaned signal ends the
// process. A regular file at the name is replaced, keeping its permissions (an empty one
// too: nothing is written in place); a link, a folder, a FIFO or a device there is refused
// and left as it is. Returns false and sets *error (the shown path and the cause) on failure.
bool write_whole_file_at(const FolderEntry& at, std::span<const uint8_t> bytes, std::string* error);
bool write_whole_file_at(const FolderEntry& at, std::string_view text, std::string* error);

}  // namespace out
