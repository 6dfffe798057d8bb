// Reads a picture file from the command line, as far as its answer needs, and loads it as
// the picture.
#include "cli/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "cli/messages.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/catalogue.h"
#include "platform/file_facts.h"
#include "platform/kernel.h"
#include "zotext/zo_faults.h"

namespace {

// The longest file the record can describe: its length is an unsigned 32-bit value.
constexpr uint64_t kLongest = 0xFFFFFFFFu;

// A file past the longest length, as a read error: the system's words for it, then its
// length.
std::string too_long(const std::string& length) {
  return printed(catalogue::text("%s: %s, too long for a 32-bit length"), std::strerror(EFBIG),
                 length.c_str());
}

struct Descriptor {
  int fd = -1;
  bool own = false;
  ~Descriptor() {
    if (own && fd >= 0) ::close(fd);
  }
};

// Opens the file for reading; a FIFO waits for its writer, as cat waits.
bool open_source(const char* name, Descriptor& d, struct stat& st, std::string& error) {
  const bool from_stdin = std::strcmp(name, "-") == 0;
  d.fd = from_stdin ? STDIN_FILENO : kernel::open_for_reading(name, &st, true);
  d.own = !from_stdin;
  if (d.fd < 0 || (from_stdin && ::fstat(d.fd, &st) != 0)) {
    error = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = std::strerror(EISDIR);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !file_facts::is_pipe(st.st_mode)) {
    error = catalogue::text("not a regular file or a pipe");
    return false;
  }
  if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > kLongest) {
    error = too_long(printed(catalogue::text("%s bytes"), std::to_string(st.st_size).c_str()));
    return false;
  }
  return true;
}

// Reads on until `limit` bytes are held or the file ends; *ended tells which.
bool read_up_to(int fd, std::vector<uint8_t>& bytes, uint64_t limit, bool* ended,
                std::string& error) {
  uint8_t chunk[65536];
  *ended = false;
  while (bytes.size() < limit) {
    const size_t want = size_t(std::min<uint64_t>(sizeof chunk, limit - bytes.size()));
    ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) {
      *ended = true;
      return true;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return true;
}

// A fault that validation finds in the first part of a file and the rest cannot change:
// any but those that say the bytes ended too early.
bool decided_by_first_part(ZoFault fault) {
  return fault != ZoFault::none && !zo_fault_kind(fault).more_bytes_may_mend;
}

// Reads on to the end of the file, which must fit in a 32-bit length.
bool read_rest(int fd, std::vector<uint8_t>& bytes, std::string& error) {
  bool ended = false;
  if (!read_up_to(fd, bytes, kLongest, &ended, error)) return false;
  uint8_t extra;
  if (!ended && ::read(fd, &extra, 1) == 1) {
    error = too_long(catalogue::text("more than 4294967295 bytes"));
    return false;
  }
  return true;
}

// Whether the first part of a file already shows a fault that the rest cannot mend.
bool refused_by_first_part(std::span<const uint8_t> start) {
  const offscreen::Verdict verdict = offscreen::check(start);
  return !verdict.valid && decided_by_first_part(verdict.fault);
}

// Reads the rest of a file only to count it: a pipe is read to its end, as a whole read
// would, and *total grows by what was read.
bool count_rest(int fd, uint64_t* total, std::string& error) {
  std::vector<uint8_t> rest;
  for (bool ended = false; !ended;) {
    rest.clear();
    if (!read_up_to(fd, rest, 1 << 20, &ended, error)) return false;
    *total += rest.size();
    if (*total > kLongest) {
      error = too_long(catalogue::text("more than 4294967295 bytes"));
      return false;
    }
  }
  return true;
}

}  // namespace

bool read_at_most(const char* name, uint64_t most, std::vector<uint8_t>& bytes, bool* longer,
                  std::string& error) {
  bytes.clear();
  *longer = false;
  try {
    Descriptor d;
    struct stat st {};
    if (!open_source(name, d, st, error)) return false;
    if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > most) {
      *longer = true;
      return true;
    }
    bool ended = false;
    if (!read_up_to(d.fd, bytes, most, &ended, error)) return false;
    uint8_t extra;
    if (!ended && ::read(d.fd, &extra, 1) == 1) *longer = true;
    return true;
  } catch (const std::bad_alloc&) {
    error = std::strerror(ENOMEM);
  }
  bytes.clear();
  bytes.shrink_to_fit();
  return false;
}

bool read_source(const char* name, Keep keep, std::vector<uint8_t>& bytes, std::string& error,
                 uint64_t* length, size_t first_part) {
  bytes.clear();
  try {
    Descriptor d;
    struct stat st {};
    bool ended = false;
    if (!open_source(name, d, st, error)) return false;
    if (keep == Keep::until_decided) {
      if (!read_up_to(d.fd, bytes, first_part, &ended, error)) return false;
      // More is to come: the first part alone may already give the answer.
      if (!ended && refused_by_first_part(bytes)) {
        if (!length) return true;
        *length = bytes.size();
        if (S_ISREG(st.st_mode)) *length = uint64_t(st.st_size);
        else if (!count_rest(d.fd, length, error)) return false;
        return true;
      }
    }
    if (!ended) {
      if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
      if (!read_rest(d.fd, bytes, error)) return false;
    }
    if (length) *length = bytes.size();
    return true;
  } catch (const std::bad_alloc&) {
    error = std::strerror(ENOMEM);
  }
  bytes.clear();
  bytes.shrink_to_fit();
  return false;
}

namespace {

// A regular file opened to be read straight into the picture's block, with no buffer of our
// own in between.
struct RegularFile {
  Descriptor d;
  uint64_t size = 0;
};

// Opens the file as a regular file for the picture's block: false when it is no regular
// file or cannot be opened so (it is read the other way then, which tells why). Only a name
// that stat shows to be a regular file is opened here, so a FIFO is opened once, by the
// reader.
bool open_regular(const char* name, RegularFile& file) {
  struct stat st {};
  if (std::strcmp(name, "-") == 0 || ::stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file.d.fd = kernel::open_for_reading(name, &st);
  file.d.own = true;
  if (file.d.fd < 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || uint64_t(st.st_size) > kLongest)
    return false;
  file.size = uint64_t(st.st_size);
  return true;
}

// A file longer than its first part is first judged by that part, so that a file whose
// start is already wrong is refused without reading the rest. The part is read into a
// block of its own and judged where it lies, as the whole file is after it: no buffer of
// ours in between and no copy.
bool judged_by_first_part(const RegularFile& file, size_t first_part, JudgedFile& judged,
                          bool* unreadable) {
  *unreadable = false;
  if (file.size <= first_part) return false;
  if (offscreen::check_file(file.d.fd, first_part, judged.verdict, judged.bytes) ==
      offscreen::Load::unreadable) {
    *unreadable = true;
    return false;
  }
  return !judged.verdict.valid && decided_by_first_part(judged.verdict.fault);
}

// Loads a regular file read straight into the picture's block: the load's result, or
// unreadable when it cannot be read so. A refusal by the first part leaves that part loaded,
// so that the fault told is the loaded one's.
offscreen::Load load_regular(const char* name, size_t first_part) {
  RegularFile file;
  if (!open_regular(name, file)) return offscreen::Load::unreadable;
  if (file.size > first_part) {
    const offscreen::Load start = offscreen::load_file(file.d.fd, first_part, name);
    if (start == offscreen::Load::unreadable) return start;
    if (start == offscreen::Load::invalid && decided_by_first_part(zo_fault)) return start;
  }
  return offscreen::load_file(file.d.fd, file.size, name);
}

}  // namespace

bool judge_file(const char* name, JudgedFile& file, std::string& error) {
  file.bytes = {};
  file.held.clear();
  offscreen::unload();
  RegularFile regular;
  bool unreadable = false;
  if (open_regular(name, regular)) {
    file.length = regular.size;
    if (judged_by_first_part(regular, kFirstPart, file, &unreadable)) return true;
    if (!unreadable && offscreen::check_file(regular.d.fd, regular.size, file.verdict,
                                             file.bytes) != offscreen::Load::unreadable)
      return true;
    file.bytes = {};
  }
  // Any other file, or one that could not be read so: read, as far as the answer needs.
  if (!read_source(name, Keep::until_decided, file.held, error, &file.length)) return false;
  file.verdict = offscreen::check(file.held);
  file.bytes = file.held;
  return true;
}

offscreen::Load load_picture_file(const char* name, std::string& message, size_t first_part) {
  offscreen::unload();
  offscreen::Load result = load_regular(name, first_part);
  if (result == offscreen::Load::unreadable) {
    // Not a regular file, or it could not be read whole: read, as far as the answer needs.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_source(name, Keep::until_decided, bytes, error, nullptr, first_part)) {
      message = catalogue::text("cannot read: ") + error;
      return offscreen::Load::unreadable;
    }
    try {
      result = offscreen::load(bytes, name);
    } catch (const std::bad_alloc&) {
      result = offscreen::Load::unreadable;
    }
  }
  switch (result) {
    case offscreen::Load::loaded: message.clear(); break;
    case offscreen::Load::invalid:
      message = std::string(catalogue::text("not a valid ZO picture: ")) + zo_fault_text();
      break;
    case offscreen::Load::unreadable:
      offscreen::unload();
      message = catalogue::text("cannot read: ") + std::string(std::strerror(ENOMEM));
      break;
  }
  return result;
}
