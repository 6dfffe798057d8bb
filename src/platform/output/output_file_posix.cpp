// The whole-file writer's system part on POSIX: a temporary file beside the target, renamed
// into place once complete and on the disk, or an empty file written where it is; or one
// name in a folder held open, without following anything at that name. SIGINT, SIGTERM and
// SIGHUP in mid-write remove the temporary file first.
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/output/output_file_system.h"
#include "platform/path_split.h"

namespace out::system {
namespace {

// The temporary file being written, for the signal handler to remove: a kill by SIGINT,
// SIGTERM or SIGHUP in mid-write leaves neither a cut-off target nor a stray temporary.
std::atomic<const char*> pending_temp{nullptr};
// The folder that name is relative to (AT_FDCWD: the working folder).
std::atomic<int> pending_folder{AT_FDCWD};
// The empty file being written in place, for the handler to empty again.
std::atomic<int> pending_in_place{-1};

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending_temp(int sig) {
  if (const char* name = pending_temp.load()) ::unlinkat(pending_folder.load(), name, 0);
  if (const int fd = pending_in_place.load(); fd >= 0) (void)::ftruncate(fd, 0);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// While it lives, the cleaned signals remove `name` (in `folder`) before they end the
// process; the handlers that were there before come back after.
class TempGuard {
 public:
  explicit TempGuard(const char* name, int in_place = -1, int folder = AT_FDCWD) {
    pending_folder.store(folder);
    pending_temp.store(name);
    pending_in_place.store(in_place);
    struct sigaction act {};
    act.sa_handler = remove_pending_temp;
    sigemptyset(&act.sa_mask);
    for (size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      ::sigaction(kCleanedSignals[i], nullptr, &old_[i]);
      // A signal the caller ignores stays ignored.
      if (old_[i].sa_handler != SIG_IGN) ::sigaction(kCleanedSignals[i], &act, nullptr);
    }
  }
  ~TempGuard() {
    for (size_t i = 0; i < std::size(kCleanedSignals); ++i)
      ::sigaction(kCleanedSignals[i], &old_[i], nullptr);
    pending_temp.store(nullptr);
    pending_folder.store(AT_FDCWD);
    pending_in_place.store(-1);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

 private:
  struct sigaction old_[std::size(kCleanedSignals)]{};
};

// Writes every byte to an open descriptor; false with errno set on failure. A device that
// takes no more bytes (a full disk) is told as ENOSPC rather than a silent short write.
bool write_all(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The name a symbolic link finally names (the path itself when it is no link). A link to a
// name that does not exist yet resolves to that name, so the file is made where it points.
bool follow_links(const std::string& path, std::string* target, int* code) {
  std::string name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = name;
      return true;
    }
    std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(name.c_str(), link.data(), link.size() - 1);
    if (n < 0) {
      *code = errno;
      return false;
    }
    std::string next(link.data(), size_t(n));
    // A relative link leads from the link's own folder.
    if (next.empty() || next[0] != '/') next.insert(0, path_split::folder_part(name));
    name = next;
  }
  *code = ELOOP;
  return false;
}

// While it lives, the cleaned signals are blocked (SIG_BLOCK) or let through (SIG_UNBLOCK),
// whatever mask the caller holds; then the caller's mask comes back.
//  - Blocked while a temporary file is made and handed to the handler, so that no signal
//    falls between the two.
//  - Let through while a FIFO or a device is opened and written: one without a reader, or
//    one that takes no bytes, waits for ever, and a signal must still end that wait.
//    Nothing needs removing there, so the signal may act at any moment.
class CleanedSignals {
 public:
  explicit CleanedSignals(int how) {
    sigset_t cleaned;
    sigemptyset(&cleaned);
    for (int sig : kCleanedSignals) sigaddset(&cleaned, sig);
    ::pthread_sigmask(how, &cleaned, &before_);
  }
  ~CleanedSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  CleanedSignals(const CleanedSignals&) = delete;
  CleanedSignals& operator=(const CleanedSignals&) = delete;

 private:
  sigset_t before_{};
};

int write_direct(int fd, std::span<const uint8_t> bytes, bool close_it) {
  const CleanedSignals interruptible(SIG_UNBLOCK);
  bool ok = write_all(fd, bytes);
  int code = errno;
  if (close_it && ::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  return ok ? 0 : code;
}

// Opens a device or FIFO for writing; opening a FIFO waits for its reader.
int open_in_place(const std::string& path) {
  const CleanedSignals interruptible(SIG_UNBLOCK);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Replaces the Xs at the end of `name` by letters and digits no other writer is likely to
// choose.
void fill_unique(std::string& name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  uint8_t random[16] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
    const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    for (size_t i = 0; i < sizeof random; ++i)
      random[i] = uint8_t((now >> (8 * (i % 8))) ^ (uint64_t(::getpid()) >> i) ^ (i * 37));
  }
  size_t i = 0;
  for (auto it = name.rbegin(); it != name.rend() && *it == 'X'; ++it, ++i)
    *it = kLetters[random[i % sizeof random] % (sizeof kLetters - 1)];
}

// An existing file keeps its permissions; a new one gets the usual 0666 less the umask.
mode_t permissions(bool exists, unsigned mode) {
  if (exists) return mode_t(mode);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int write_standard_output(std::span<const uint8_t> bytes) {
  return write_direct(STDOUT_FILENO, bytes, false);
}

int look_at(const std::string& path, Target* target) {
  struct stat st {};
  // A device, FIFO or pipe, however it is named: written in place, never replaced or
  // removed. It is opened by the name given, since a name like /dev/stdout leads through
  // links (to "pipe:[...]") that name nothing in the file tree.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    target->kind = Target::Kind::device;
    target->name = path;
    return 0;
  }
  int code = 0;
  if (!follow_links(path, &target->name, &code)) return code;
  const bool exists = ::stat(target->name.c_str(), &st) == 0;
  if (!exists) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) {
    target->kind = Target::Kind::device;
    return 0;
  }
  // The file's own permission holds: a file that may not be written is not replaced.
  if (::access(target->name.c_str(), W_OK) != 0) return errno;
  target->kind = st.st_size == 0 ? Target::Kind::empty_file : Target::Kind::file;
  target->mode = st.st_mode & 07777;
  return 0;
}

int write_device(const Target& target, std::span<const uint8_t> bytes) {
  const int fd = open_in_place(target.name);
  if (fd < 0) return errno;
  return write_direct(fd, bytes, true);
}

// Whoever made the empty file may hold it open and read the bytes back through that handle,
// which a rename would leave pointing at the old, empty file. It is synced before it counts
// as written.
int write_in_place(const Target& target, std::span<const uint8_t> bytes) {
  const int fd = ::open(target.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return errno;
  struct stat st {};
  // Checked again on the file opened: it must still be an empty regular file.
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return code;
  }
  if (!S_ISREG(st.st_mode) || st.st_size != 0) {  // changed since it was looked at
    ::close(fd);
    return EBUSY;
  }
  bool ok;
  int code;
  {
    std::optional<TempGuard> guard;
    {
      const CleanedSignals held(SIG_BLOCK);
      guard.emplace(nullptr, fd);
    }
    ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    code = errno;
    if (!ok) (void)::ftruncate(fd, 0);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  return ok ? 0 : code;
}

int replace(const Target& target, const std::string& folder, const std::string& base,
            std::span<const uint8_t> bytes) {
  std::string temp = folder + "." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back(0);
  // The cleaned signals wait while the temporary file is made and its name handed to the
  // handler, so that no signal falls between the two.
  int fd, made;
  std::optional<TempGuard> guard;
  {
    const CleanedSignals held(SIG_BLOCK);
    fd = ::mkstemp(name.data());
    made = errno;
    if (fd >= 0) guard.emplace(name.data());
  }
  if (fd < 0) return made;
  temp = name.data();

  bool ok = ::fchmod(fd, permissions(target.kind != Target::Kind::nothing, target.mode)) == 0 &&
            write_all(fd, bytes) && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && ::rename(temp.c_str(), target.name.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return code;
  }
  // The rename itself on the disk too; a folder that cannot be synced does not undo it.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

bool is_entry_name(const std::string& name) { return name.find('/') == std::string::npos; }

Standing standing_at(const FolderEntry& at, std::string* refused, unsigned* mode) {
  struct stat st {};
  if (::fstatat(at.folder, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) *refused = std::strerror(errno);
    return Standing::nothing;
  }
  if (S_ISLNK(st.st_mode)) return Standing::link;
  if (S_ISDIR(st.st_mode)) return Standing::folder;
  if (!S_ISREG(st.st_mode)) return Standing::other;
  // The file's own permission holds: a file that may not be written is not replaced.
  if (::faccessat(at.folder, at.name.c_str(), W_OK, 0) != 0) *refused = std::strerror(errno);
  *mode = st.st_mode & 07777;
  return Standing::file;
}

int replace_at(const FolderEntry& at, const std::string& base, bool exists, unsigned mode,
               std::span<const uint8_t> bytes) {
  std::string temp;
  int fd = -1;
  std::optional<TempGuard> guard;
  {
    const CleanedSignals held(SIG_BLOCK);
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
      temp = "." + base + ".XXXXXX";
      fill_unique(temp);
      fd = ::openat(at.folder, temp.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    guard.emplace(temp.c_str(), -1, at.folder);
  }

  bool ok =
      ::fchmod(fd, permissions(exists, mode)) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  // The rename replaces whatever stands at the name by then, a link planted there since it
  // was looked at included, and never writes through it.
  if (ok && ::renameat(at.folder, temp.c_str(), at.folder, at.name.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlinkat(at.folder, temp.c_str(), 0);
    return code;
  }
  // The rename itself on the disk too; a folder that cannot be synced does not undo it.
  ::fsync(at.folder);
  return 0;
}

}  // namespace out::system

namespace out {

int open_folder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace out
