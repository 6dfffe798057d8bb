// Writing an output file whole or not at all: which way a target is written, by what stands
// at its name, and what a refusal says; the system's part (output_file_system.h) writes.
#include "platform/output/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/catalogue.h"
#include "platform/output/output_file_system.h"
#include "platform/path_split.h"

namespace out {
namespace {

// The constant false lets a writer end in `code == 0 || fail(...)`. `error` may be null when the
// caller wants no message.
bool fail(std::string* error, const std::string& path, int code) {
  if (error) *error = cannot_write(path, std::strerror(code));
  return false;
}

// A view of the same memory, not a copy: the text must outlive the write.
std::span<const uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The temporary's name is made of the target's with a dot and a suffix: it must fit where
// the target's does.
std::string temp_base(std::string_view name) { return std::string(name.substr(0, 200)); }

}  // namespace

std::string cannot_write(const std::string& shown, const std::string& why) {
  const char* format = catalogue::text("cannot write %s: %s");
  // The first pass only measures. The buffer has one byte more for the closing null, which
  // pop_back then drops; a failed measure gives an empty text.
  const int n = std::snprintf(nullptr, 0, format, shown.c_str(), why.c_str());
  std::string text(size_t(n > 0 ? n : 0) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, shown.c_str(), why.c_str());
  text.pop_back();
  return text;
}

bool write_whole_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  // Tested before anything is looked up, so a file really called "-" has to be given as "./-".
  if (path == "-") {
    const int code = system::write_standard_output(bytes);
    return code == 0 || fail(error, "standard output", code);
  }
  system::Target target;
  int code = system::look_at(path, &target);
  if (code == 0) {
    using Kind = system::Target::Kind;
    // look_at may leave a handle open in `target` for a device or an empty file, and the writer
    // called here closes it; nothing may return between the two.
    if (target.kind == Kind::device) {
      code = system::write_device(target, bytes);
    } else if (target.kind == Kind::empty_file) {
      code = system::write_in_place(target, bytes);
    } else {
      // Split from target.name, not `path`: where links were followed, the temporary must lie
      // beside the final file for the rename to stay in one folder. "out/a.svg" gives "out/" and
      // "a.svg".
      const std::string_view name = target.name;
      const size_t folder = path_split::folder_length(name);
      code = system::replace(target, std::string(name.substr(0, folder)),
                             temp_base(name.substr(folder)), bytes);
    }
  }
  return code == 0 || fail(error, path, code);
}

bool write_whole_file(const std::string& path, std::string_view text, std::string* error) {
  return write_whole_file(path, bytes_of(text), error);
}

bool write_whole_file_at(const FolderEntry& at, std::span<const uint8_t> bytes,
                         std::string* error) {
  const auto refuse = [&](const std::string& why) {
    if (error) *error = cannot_write(at.shown, why);
    return false;
  };
  // "." and ".." hold no separator, so is_entry_name lets them through and they are refused by
  // name.
  if (at.name.empty() || !system::is_entry_name(at.name) || at.name == "." || at.name == "..")
    return refuse(std::strerror(EINVAL));
  std::string refused;
  unsigned mode = 0;
  const system::Standing standing = system::standing_at(at, &refused, &mode);
  // Comes before the switch because standing_at also answers `nothing` when it can't tell, and
  // `file` for one that may not be written; only `refused` shows either.
  if (!refused.empty()) return refuse(refused);
  switch (standing) {
    case system::Standing::nothing:
    case system::Standing::file: break;
    case system::Standing::link:
      return refuse("a symbolic link stands at its name; it is not followed");
    case system::Standing::folder: return refuse(std::strerror(EISDIR));
    case system::Standing::other:
      return refuse("something other than a regular file stands at its name");
  }
  // `mode` counts only when a file stands there; for a new name it is still 0 and the flag keeps
  // it from being applied.
  const int code =
      system::replace_at(at, temp_base(at.name), standing == system::Standing::file, mode, bytes);
  return code == 0 || refuse(std::strerror(code));
}

bool write_whole_file_at(const FolderEntry& at, std::string_view text, std::string* error) {
  return write_whole_file_at(at, bytes_of(text), error);
}

}  // namespace out
