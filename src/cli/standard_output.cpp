// Checks standard output as the standard tools do: every write error is told, a closed pipe
// ends the tool quietly.
#include "cli/standard_output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "cli/messages.h"

namespace {

int first_cause = 0;  // errno of the first failed write to standard output

}  // namespace

void stdout_begin() { std::signal(SIGPIPE, SIG_IGN); }

void stdout_note() {
  if (first_cause == 0 && std::ferror(stdout)) first_cause = errno != 0 ? errno : EIO;
}

int stdout_finish(int status) {
  stdout_note();
  errno = 0;
  if (std::fflush(stdout) != 0 && first_cause == 0) first_cause = errno != 0 ? errno : EIO;
  stdout_note();
  // A standard output that was closed before the start fails its close with EBADF; with
  // nothing written to it that is no loss.
  errno = 0;
  if (std::fclose(stdout) != 0 && first_cause == 0 && errno != EBADF)
    first_cause = errno != 0 ? errno : EIO;
  if (first_cause == 0) return status;
  if (first_cause != EPIPE)
    complain(nullptr, "cannot write standard output: %s", std::strerror(first_cause));
  return kExitUsage;
}

bool stdout_reader_gone() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  // The writing end of a pipe without a reader polls as an error.
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

bool names_standard_output(const char* name) {
  if (!std::strcmp(name, "-")) return true;
  struct stat named {
  }, standard{};
  return ::stat(name, &named) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}
