// Facts about files that each system learns its own way: whether two names are one file,
// whether a file is not older than another, whether a name is a device or a file a pipe, and
// a read at a place in a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace file_facts {

// Whether two names (or "-" as `first`: standard input) are one file, however either is
// named: the same device and inode on POSIX, the same volume serial number and file index on
// Windows, which gives no inode numbers. False when either cannot be looked at.
bool same_file(const char* first, const char* second);

// Whether `file` exists and was last written no earlier than `than`, as make judges a
// target: to the nanosecond on POSIX, in whole seconds on Windows, whose stat keeps no more.
// False when either cannot be looked at.
bool not_older(const char* file, const char* than);

// Whether `name` exists and is a device (a character or block device), a FIFO or a socket:
// no regular file or folder. On Windows, whose stat knows no devices (NUL, CON), the name
// opened tells: only a character device counts there.
bool is_device(const char* name);

// Whether a file of this mode (st_mode) is read as a pipe, to its end: a FIFO, and on POSIX
// a socket too (Windows has no sockets among its files).
bool is_pipe(unsigned mode);

// Reads up to `into.size()` bytes at `offset` of the open file `fd`: the count read, 0 at
// or past the end, -1 with errno set on failure. On Windows the file's position is left
// after the bytes read: callers that mix it with read() must seek first.
std::ptrdiff_t read_at(int fd, std::span<uint8_t> into, uint64_t offset);

}  // namespace file_facts
