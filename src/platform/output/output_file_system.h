// The system's part of the whole-file writer (output_file.h): what stands at a name, and the
// writes themselves. Each write returns 0, or the errno that says why it failed.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/output/output_file.h"

namespace out::system {

// Writes every byte to standard output.
int write_standard_output(std::span<const uint8_t> bytes);

// What stands at a path that is written by its name.
struct Target {
  enum class Kind { nothing, file, empty_file, device };
  Kind kind = Kind::nothing;
  // What is written or replaced: the path itself, or where its links lead on a system that
  // follows them.
  std::string name;
  unsigned mode = 0;     // an existing file's permissions, kept where the system has them
  intptr_t handle = -1;  // the device or empty file, where looking left it open to write
};
// Looks at `path`: 0 and *target, or why it may not be written (a folder, no permission).
int look_at(const std::string& path, Target* target);
// Writes a device or FIFO where it is, never replacing nor removing it.
int write_device(const Target& target, std::span<const uint8_t> bytes);
// Writes an empty file where it is, so that whoever made it and holds it open reads the
// output; a failure, or a stop from outside, leaves it empty again.
int write_in_place(const Target& target, std::span<const uint8_t> bytes);
// Writes a temporary file in `folder` (the target's folder part, "" for none) named after
// `base`, flushes it to the disk and moves it over the target; removes it on failure or when
// the process is stopped meanwhile.
int replace(const Target& target, const std::string& folder, const std::string& base,
            std::span<const uint8_t> bytes);

// Whether `name` is one name of a folder's entry for this system (no separator in it).
bool is_entry_name(const std::string& name);
// What stands at a name in a folder held open, following nothing there.
enum class Standing { nothing, file, link, folder, other };
// *refused is set when whatever stands there may not be written (a file without leave to) or
// the system cannot tell; *mode to a file's permissions, where the system has them.
Standing standing_at(const FolderEntry& at, std::string* refused, unsigned* mode);
// As replace, within the folder held open: the temporary file named after `base` is made
// there without following anything and moved over the name.
int replace_at(const FolderEntry& at, const std::string& base, bool exists, unsigned mode,
               std::span<const uint8_t> bytes);

}  // namespace out::system
