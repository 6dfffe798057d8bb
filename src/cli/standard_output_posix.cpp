// Standard output on Linux: SIGPIPE and SIGXFSZ ignored, a pipe without a reader told by
// poll, the same file known by device and inode.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "cli/standard_output.h"
#include "cli/standard_output_system.h"

void stdout_set_up() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int stdout_write_cause() { return errno != 0 ? errno : EIO; }

bool stdout_reader_gone() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  // The writing end of a pipe without a reader polls as an error.
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

bool stdout_file_is(const char* name) {
  struct stat named {
  }, standard{};
  return ::stat(name, &named) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}
