// The system's side of the checks of standard output (standard_output_posix.cpp,
// standard_output_win32.cpp): how it is set up, why a write to it failed, and whether a name
// is another name of its file. Plain types only.
#pragma once

// Sets standard output up before anything is written: a closed pipe or a file-size limit
// must fail a write (EPIPE, EFBIG, told like any other write error) rather than end the tool
// with a signal in mid-write, and bytes must go out as they are.
void stdout_set_up();

// The cause of a failed write to standard output through the C library, read at once: its
// errno, or EPIPE where the system tells of a reader that left in its own way.
int stdout_write_cause();

// Whether `name` is another name of the file standard output writes to.
bool stdout_file_is(const char* name);
