// Standard output on Windows, checked as on Linux: binary mode, so that text and pictures
// reach a file or pipe byte for byte as on Linux (no CR before each LF); a write error ends
// the tool with a message, and a reader that left ends it quietly.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/standard_output.h"
#include "platform/win32/held_folder.h"

namespace {

int first_cause = 0;  // errno of the first failed write to standard output

}  // namespace

void stdout_begin() {
  // Windows has no SIGPIPE: a write to a pipe without a reader fails with EPIPE by itself.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void stdout_note() {
  if (first_cause == 0 && std::ferror(stdout)) first_cause = errno != 0 ? errno : EIO;
}

int stdout_finish(int status) {
  stdout_note();
  errno = 0;
  if (std::fflush(stdout) != 0 && first_cause == 0) first_cause = errno != 0 ? errno : EIO;
  stdout_note();
  errno = 0;
  if (std::fclose(stdout) != 0 && first_cause == 0 && errno != EBADF)
    first_cause = errno != 0 ? errno : EIO;
  if (first_cause == 0) return status;
  if (first_cause != EPIPE)
    complain(nullptr, "cannot write standard output: %s", std::strerror(first_cause));
  return kExitUsage;
}

bool stdout_reader_gone() {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_PIPE) return false;
  // A write of no bytes fails at once on a pipe whose reading end is closed.
  DWORD wrote = 0;
  if (WriteFile(h, "", 0, &wrote, nullptr)) return false;
  const DWORD why = GetLastError();
  return why == ERROR_NO_DATA || why == ERROR_BROKEN_PIPE;
}

bool names_standard_output(const char* name) {
  if (!std::strcmp(name, "-")) return true;
  // Another name of the file standard output writes to (a file it was sent to).
  uint64_t volume = 0, index = 0, out_volume = 0, out_index = 0;
  return win32::identity_of_path(win32::wide(name), &volume, &index) &&
         win32::identity_of_descriptor(_fileno(stdout), &out_volume, &out_index) &&
         volume == out_volume && index == out_index;
}
