// File facts on POSIX: inode numbers, nanosecond times, stat's own kinds, pread.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/file_facts.h"

namespace file_facts {

bool same_file(const char* first, const char* second) {
  struct stat a {
  }, b{};
  // Only `first` gives "-" its special meaning: descriptor 0 is asked directly, so redirected
  // input compares as the file behind it. As `second`, "-" is an ordinary name.
  const bool a_ok = !std::strcmp(first, "-") ? ::fstat(0, &a) == 0 : ::stat(first, &a) == 0;
  if (!a_ok || ::stat(second, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool not_older(const char* file, const char* than) {
  struct stat out {
  }, in{};
  if (::stat(file, &out) != 0 || ::stat(than, &in) != 0) return false;
  // Nanoseconds count only within the same second: 6 s + 100 ns is later than 5 s + 900 ns, though
  // its nanosecond part is smaller.
  if (out.st_mtim.tv_sec != in.st_mtim.tv_sec) return out.st_mtim.tv_sec > in.st_mtim.tv_sec;
  return out.st_mtim.tv_nsec >= in.st_mtim.tv_nsec;
}

bool is_device(const char* name) {
  struct stat st {};
  return ::stat(name, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ||
                                    S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool is_pipe(unsigned mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

std::ptrdiff_t read_at(int fd, std::span<uint8_t> into, uint64_t offset) {
  // pread leaves the descriptor's position where it was.
  return ::pread(fd, into.data(), into.size(), off_t(offset));
}

}  // namespace file_facts
