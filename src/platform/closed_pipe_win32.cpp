// Whether standard output's reader has gone on Windows (see closed_pipe.h).
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/closed_pipe_win32.h"

namespace win32 {
namespace {

// The errors of a write to a pipe without a reader: Windows says "no data" or "broken", wine
// "not connected".
bool reader_gone(DWORD code) {
  return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
}

std::atomic<bool> write_found_no_reader{false};

}  // namespace

void note_stdout_write_error(unsigned long code) {
  if (reader_gone(code)) write_found_no_reader.store(true);
}

bool stdout_is_pipe() {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_PIPE;
}

bool stdout_reader_gone() {
  if (!stdout_is_pipe()) return false;
  if (write_found_no_reader.load()) return true;
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  DWORD wrote = 0;
  return !WriteFile(h, "", 0, &wrote, nullptr) && reader_gone(GetLastError());
}

}  // namespace win32
