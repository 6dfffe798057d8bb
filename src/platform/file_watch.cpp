// The file watch over the system's inotify: events of the file's folder, filtered by name.
// Where there is no inotify (a web page, whose files never change), a watch reports nothing.
#include "platform/file_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define RZ_HAVE_INOTIFY 1
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace kernel {
namespace {

void split(const std::string& path, std::string* dir, std::string* name) {
  size_t slash = path.rfind('/');
  *dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

#if RZ_HAVE_INOTIFY

FileWatch::FileWatch(const std::string& path) {
  split(path, &dir_, &name_);
  const std::string& dir = dir_;
  if (name_.empty()) return;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  const uint32_t mask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE |
                        IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  if (inotify_add_watch(fd_, dir.c_str(), mask) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool FileWatch::switch_to(const std::string& path) {
  std::string dir, name;
  split(path, &dir, &name);
  if (fd_ < 0 || dir != dir_ || name.empty()) return false;
  take_events();
  if (fd_ < 0) return false;  // the folder went away meanwhile
  name_ = name;
  return true;
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

unsigned FileWatch::take_events() {
  if (fd_ < 0) return 0;
  unsigned happened = 0;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      inotify_event e;
      std::memcpy(&e, buffer + at, sizeof e);
      const char* name = buffer + at + sizeof(inotify_event);
      at += ssize_t(sizeof(inotify_event) + e.len);
      if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        happened |= FILE_GONE;  // the folder itself went away
        continue;
      }
      if (e.len == 0 || std::strncmp(name, name_.c_str(), e.len) != 0 ||
          std::strlen(name) != name_.size())
        continue;
      // A removal followed by a new file of the name is a rewrite, not a removal.
      if (e.mask & (IN_DELETE | IN_MOVED_FROM)) {
        happened = (happened & ~FILE_WRITTEN) | FILE_GONE;
      } else {
        happened = (happened & ~FILE_GONE) | FILE_WRITTEN;
      }
    }
  }
  if (happened & FILE_GONE) {
    ::close(fd_);
    fd_ = -1;
  }
  return happened;
}

#else

FileWatch::FileWatch(const std::string& path) { split(path, &dir_, &name_); }
FileWatch::~FileWatch() = default;
bool FileWatch::switch_to(const std::string&) { return false; }
unsigned FileWatch::take_events() { return 0; }

#endif

}  // namespace kernel
