#include "cli/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "picture/picture.h"
#include "platform/kernel.h"

namespace {

// The longest file the record can describe: its length is an unsigned 32-bit value.
constexpr uint64_t kLongest = 0xFFFFFFFFu;

struct Descriptor {
  int fd;
  bool own;
  ~Descriptor() {
    if (own && fd >= 0) ::close(fd);
  }
};

}  // namespace

bool read_whole_file(const char* name, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  bool from_stdin = std::strcmp(name, "-") == 0;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; reading blocks again below.
  struct stat st {};
  Descriptor d{from_stdin ? 0 : kernel::open_for_reading(name, &st), !from_stdin};
  if (d.fd < 0 || (from_stdin && ::fstat(d.fd, &st) != 0)) {
    error = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "it is a directory";
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) {
    error = "not a regular file or a pipe";
    return false;
  }
  if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > kLongest) {
    error = "the file is " + std::to_string(uint64_t(st.st_size)) +
            " bytes long, too long for a 32-bit length";
    return false;
  }
  if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(d.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    if (bytes.size() + uint64_t(n) > kLongest) {
      error = "more than 4294967295 bytes, too long for a 32-bit length";
      bytes.clear();
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return true;
}

namespace {

// A regular file is mapped as the picture's block, so that its bytes are never copied: the
// load's result, or unreadable when it is no regular file or cannot be mapped (it is read
// then). Only a name that stat shows to be a regular file is opened here, so a FIFO is
// opened once, by the reader.
offscreen::Load load_regular_mapped(const char* name) {
  struct stat st {};
  if (std::strcmp(name, "-") == 0 || ::stat(name, &st) != 0 || !S_ISREG(st.st_mode))
    return offscreen::Load::unreadable;
  Descriptor d{kernel::open_for_reading(name, &st), true};
  if (d.fd < 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || uint64_t(st.st_size) > kLongest)
    return offscreen::Load::unreadable;
  return offscreen::load_mapped(d.fd, uint64_t(st.st_size), name);
}

}  // namespace

offscreen::Load load_picture_file(const char* name, std::string& message) {
  switch (load_regular_mapped(name)) {
    case offscreen::Load::loaded:
      message.clear();
      return offscreen::Load::loaded;
    case offscreen::Load::invalid:
      message = std::string("not a valid ZO picture: ") + zo_fault_text();
      return offscreen::Load::invalid;
    case offscreen::Load::unreadable:
      break;
  }
  std::string error;
  std::vector<uint8_t> bytes;
  if (!read_whole_file(name, bytes, error)) {
    message = "cannot read: " + error;
    return offscreen::Load::unreadable;
  }
  switch (offscreen::load(bytes, name)) {
    case offscreen::Load::loaded:
      message.clear();
      return offscreen::Load::loaded;
    case offscreen::Load::invalid:
      message = std::string("not a valid ZO picture: ") + zo_fault_text();
      return offscreen::Load::invalid;
    case offscreen::Load::unreadable:
      break;
  }
  message = "cannot read: not enough memory for a block of " + std::to_string(bytes.size()) +
            " bytes";
  return offscreen::Load::unreadable;
}
