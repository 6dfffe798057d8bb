// The file watch over the system's inotify: events of the file's folder, filtered by name.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_watch.h"

namespace kernel {

void FileWatch::start() {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  const uint32_t mask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE |
                        IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  if (inotify_add_watch(fd_, dir_.c_str(), mask) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void FileWatch::stop() { ::close(fd_); }

// The events so far are read and dropped, under the name watched until now.
bool FileWatch::drop_news(const std::string&) {
  take_events();
  return fd_ >= 0;  // the folder went away meanwhile
}

unsigned FileWatch::news() {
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
  return happened;
}

}  // namespace kernel
