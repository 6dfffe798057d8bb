// Checks standard output as the standard tools do: every write error is told, a closed pipe
// ends the tool quietly.
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/standard_output_system.h"
#include "platform/catalogue.h"

namespace {

int first_cause = 0;  // errno of the first failed write to standard output

}  // namespace

void stdout_begin() { stdout_set_up(); }

void stdout_note() {
  if (first_cause == 0 && std::ferror(stdout)) first_cause = stdout_write_cause();
}

int stdout_finish(int status, const char* command) {
  stdout_note();
  errno = 0;
  if (std::fflush(stdout) != 0 && first_cause == 0) first_cause = stdout_write_cause();
  stdout_note();
  // A standard output that was closed before the start fails its close with EBADF; with
  // nothing written to it that is no loss.
  errno = 0;
  if (std::fclose(stdout) != 0 && first_cause == 0 && errno != EBADF)
    first_cause = errno != 0 ? errno : EIO;
  if (first_cause == 0) return status;
  if (first_cause != EPIPE)
    complain(command, catalogue::text("cannot write standard output: %s"),
             std::strerror(first_cause));
  return kExitUsage;
}

bool names_standard_output(const char* name) {
  return !std::strcmp(name, "-") || stdout_file_is(name);
}
