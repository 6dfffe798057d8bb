// Standard output on Windows, checked as on Linux: binary mode, so that text and pictures
// reach a file or pipe byte for byte as on Linux (no CR before each LF); a write error ends
// the tool with a message, and a reader that left ends it quietly.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/standard_output.h"
#include "platform/win32/closed_pipe.h"
#include "platform/win32/held_folder.h"

namespace {

int first_cause = 0;  // errno of the first failed write to standard output

// The cause of a failed write through the C library: its errno, but EPIPE for a pipe without
// a reader, as the system's error kept by the library tells, or, under wine, where the pipe
// takes part of the bytes and the library, told no cause, says EINVAL, which no other write
// to a pipe meets.
int write_cause() {
  const int code = errno != 0 ? errno : EIO;
  win32::note_stdout_write_error(static_cast<unsigned long>(_doserrno));
  if (win32::stdout_reader_gone()) return EPIPE;
  if (code == EINVAL && win32::stdout_is_pipe()) return EPIPE;
  return code;
}

}  // namespace

void stdout_begin() {
  // Windows has no SIGPIPE: a write to a pipe without a reader fails by itself.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void stdout_note() {
  if (first_cause == 0 && std::ferror(stdout)) first_cause = write_cause();
}

int stdout_finish(int status) {
  stdout_note();
  errno = 0;
  if (std::fflush(stdout) != 0 && first_cause == 0) first_cause = write_cause();
  stdout_note();
  errno = 0;
  if (std::fclose(stdout) != 0 && first_cause == 0 && errno != EBADF)
    first_cause = errno != 0 ? errno : EIO;
  if (first_cause == 0) return status;
  if (first_cause != EPIPE)
    complain(nullptr, "cannot write standard output: %s", std::strerror(first_cause));
  return kExitUsage;
}

bool stdout_reader_gone() { return win32::stdout_reader_gone(); }

bool names_standard_output(const char* name) {
  if (!std::strcmp(name, "-")) return true;
  // Another name of the file standard output writes to (a file it was sent to).
  uint64_t volume = 0, index = 0, out_volume = 0, out_index = 0;
  return win32::identity_of_path(win32::wide(name), &volume, &index) &&
         win32::identity_of_descriptor(_fileno(stdout), &out_volume, &out_index) &&
         volume == out_volume && index == out_index;
}
