#include "cli/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"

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
    std::fprintf(stderr, "rorezivi-cli: cannot write standard output: %s\n",
                 std::strerror(first_cause));
  return kExitUsage;
}
