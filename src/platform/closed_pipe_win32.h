// Whether standard output's reader has gone on Windows: the pipe's reading end is closed.
// Windows fails a write of no bytes at once on such a pipe; wine does not, and says so only
// to a write that carries bytes, so the writers of standard output note why theirs failed.
// Plain types only, so that callers need not include <windows.h>.
#pragma once

namespace win32 {

// Whether standard output is a pipe.
bool stdout_is_pipe();

// Notes the system's error code of a failed write to standard output.
void note_stdout_write_error(unsigned long code);

// Whether a write to standard output failed for want of a reader, or one of no bytes fails
// so now.
bool stdout_reader_gone();

}  // namespace win32
