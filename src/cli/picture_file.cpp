#include "cli/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "picture/picture.h"
#include "platform/kernel.h"
#include "zotext/zo_validate.h"

namespace {

// The longest file the record can describe: its length is an unsigned 32-bit value.
constexpr uint64_t kLongest = 0xFFFFFFFFu;

const std::string kTooLong = ", too long for a 32-bit length";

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
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) {
    error = "not a regular file or a pipe";
    return false;
  }
  if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > kLongest) {
    error = std::string(std::strerror(EFBIG)) + ": " + std::to_string(uint64_t(st.st_size)) +
            " bytes" + kTooLong;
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
  switch (fault) {
    case ZoFault::none:
    case ZoFault::no_buffer:
    case ZoFault::header_cut:
    case ZoFault::program_name_cut:
    case ZoFault::picture_name_cut:
    case ZoFault::odd_byte:
    case ZoFault::pair_cut:
    case ZoFault::code_cut: return false;
    default: return true;
  }
}

// Reads on to the end of the file, which must fit in a 32-bit length.
bool read_rest(int fd, std::vector<uint8_t>& bytes, std::string& error) {
  bool ended = false;
  if (!read_up_to(fd, bytes, kLongest, &ended, error)) return false;
  uint8_t extra;
  if (!ended && ::read(fd, &extra, 1) == 1) {
    error = std::string(std::strerror(EFBIG)) + ": more than 4294967295 bytes" + kTooLong;
    return false;
  }
  return true;
}

// Reads the bytes of the file into `bytes`. *refused is set when the first part alone
// already gave the answer: the file is loaded as far as read and found invalid.
bool read_picture(const char* name, size_t first_part, std::vector<uint8_t>& bytes, bool* refused,
                  std::string& error) {
  Descriptor d;
  struct stat st {};
  bool ended = false;
  *refused = false;
  if (!open_source(name, d, st, error) || !read_up_to(d.fd, bytes, first_part, &ended, error))
    return false;
  if (ended) return true;
  // More is to come: judge the first part alone first.
  if (offscreen::load(bytes, name) == offscreen::Load::invalid && decided_by_first_part(zo_fault)) {
    *refused = true;
    return true;
  }
  offscreen::unload();
  if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
  return read_rest(d.fd, bytes, error);
}

}  // namespace

bool read_whole_file(const char* name, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  try {
    Descriptor d;
    struct stat st {};
    if (!open_source(name, d, st, error)) return false;
    if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
    if (read_rest(d.fd, bytes, error)) return true;
  } catch (const std::bad_alloc&) {
    error = std::strerror(ENOMEM);
  }
  bytes.clear();
  bytes.shrink_to_fit();
  return false;
}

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

bool read_until_decided(const char* name, std::vector<uint8_t>& bytes, uint64_t* length,
                        std::string& error, size_t first_part) {
  bytes.clear();
  try {
    Descriptor d;
    struct stat st {};
    bool ended = false;
    if (!open_source(name, d, st, error) || !read_up_to(d.fd, bytes, first_part, &ended, error))
      return false;
    if (!ended) {
      const ZoVerdict start = validate_zo(bytes);
      if (!start.valid && decided_by_first_part(start.fault)) {
        // The rest is only counted: a pipe is read to its end, as a whole read would.
        uint64_t total = bytes.size();
        if (S_ISREG(st.st_mode)) total = uint64_t(st.st_size);
        else {
          std::vector<uint8_t> rest;
          while (!ended) {
            rest.clear();
            if (!read_up_to(d.fd, rest, 1 << 20, &ended, error)) return false;
            total += rest.size();
            if (total > kLongest) {
              error = std::string(std::strerror(EFBIG)) + ": more than 4294967295 bytes" + kTooLong;
              return false;
            }
          }
        }
        *length = total;
        return true;
      }
      if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
      if (!read_rest(d.fd, bytes, error)) return false;
    }
    *length = bytes.size();
    return true;
  } catch (const std::bad_alloc&) {
    error = std::strerror(ENOMEM);
  }
  bytes.clear();
  bytes.shrink_to_fit();
  return false;
}

namespace {

// A regular file is read straight into the picture's block, with no buffer of our own in
// between: the load's result, or unreadable when it is no regular file or cannot be read so
// (it is read the other way then, which tells why). A file longer than its first part is
// first judged by that part, so a file whose start is already wrong is refused without
// reading the rest. Only a name that stat shows to be a regular file is opened here, so a
// FIFO is opened once, by the reader.
offscreen::Load load_regular(const char* name, size_t first_part) {
  struct stat st {};
  if (std::strcmp(name, "-") == 0 || ::stat(name, &st) != 0 || !S_ISREG(st.st_mode))
    return offscreen::Load::unreadable;
  Descriptor d;
  d.fd = kernel::open_for_reading(name, &st);
  d.own = true;
  if (d.fd < 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || uint64_t(st.st_size) > kLongest)
    return offscreen::Load::unreadable;
  if (uint64_t(st.st_size) > first_part) {
    std::vector<uint8_t> start(first_part);
    if (::pread(d.fd, start.data(), start.size(), 0) != ssize_t(start.size()))
      return offscreen::Load::unreadable;
    if (offscreen::load(start, name) == offscreen::Load::invalid && decided_by_first_part(zo_fault))
      return offscreen::Load::invalid;
    offscreen::unload();
  }
  return offscreen::load_file(d.fd, uint64_t(st.st_size), name);
}

}  // namespace

offscreen::Load load_picture_file(const char* name, std::string& message, size_t first_part) {
  offscreen::unload();
  std::string error;
  bool refused = false;
  offscreen::Load result = load_regular(name, first_part);
  if (result == offscreen::Load::loaded) {
    message.clear();
    return result;
  }
  if (result == offscreen::Load::invalid) {
    message = std::string("not a valid ZO picture: ") + zo_fault_text();
    return result;
  }
  // Not a regular file, or it could not be read whole: read, as far as the answer needs.
  try {
    std::vector<uint8_t> bytes;
    if (!read_picture(name, first_part, bytes, &refused, error)) {
      message = "cannot read: " + error;
      return offscreen::Load::unreadable;
    }
    result = refused ? offscreen::Load::invalid : offscreen::load(bytes, name);
  } catch (const std::bad_alloc&) {
    result = offscreen::Load::unreadable;
  }
  switch (result) {
    case offscreen::Load::loaded: message.clear(); break;
    case offscreen::Load::invalid:
      message = std::string("not a valid ZO picture: ") + zo_fault_text();
      break;
    case offscreen::Load::unreadable:
      offscreen::unload();
      message = std::string("cannot read: ") + std::strerror(ENOMEM);
      break;
  }
  return result;
}
