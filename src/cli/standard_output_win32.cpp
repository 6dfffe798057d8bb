// Standard output on Windows: binary mode, so that text and pictures reach a file or pipe
// byte for byte as on Linux (no CR before each LF); a reader that left told by the system's
// own error, the same file known by volume and file index.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "cli/standard_output.h"
#include "cli/standard_output_system.h"
#include "platform/closed_pipe_win32.h"
#include "platform/held_folder_win32.h"
#include "platform/utf16_win32.h"

void stdout_set_up() {
  // Windows has no SIGPIPE: a write to a pipe without a reader fails by itself.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// The C library's errno, but EPIPE for a pipe without a reader, as the system's error kept
// by the library tells, or, under wine, where the pipe takes part of the bytes and the
// library, told no cause, says EINVAL, which no other write to a pipe meets.
int stdout_write_cause() {
  const int code = errno != 0 ? errno : EIO;
  win32::note_stdout_write_error(static_cast<unsigned long>(_doserrno));
  if (win32::stdout_reader_gone()) return EPIPE;
  if (code == EINVAL && win32::stdout_is_pipe()) return EPIPE;
  return code;
}

bool stdout_reader_gone() { return win32::stdout_reader_gone(); }

bool stdout_file_is(const char* name) {
  uint64_t volume = 0, index = 0, out_volume = 0, out_index = 0;
  return win32::identity_of_path(win32::wide(name), &volume, &index) &&
         win32::identity_of_descriptor(_fileno(stdout), &out_volume, &out_index) &&
         volume == out_volume && index == out_index;
}
