// File and memory services: reading files whole into fixed global memory blocks.
#pragma once
#include <sys/stat.h>

#include "platform/types.h"

constexpr int OF_READ = 0;
constexpr HFILE HFILE_ERROR = -1;
constexpr UINT GMEM_FIXED = 0;

// Opens a regular file for reading; a directory, a device or a missing file gives HFILE_ERROR.
HFILE _lopen(const char* name, int mode);
// origin 0: from the start, 2: from the end. Returns the new position, or -1 on failure
// (a file whose length does not fit a 32-bit value gives -1 for the seek to its end).
LONG _llseek(HFILE file, LONG offset, int origin);
// Reads up to count bytes; returns how many were read, or -1 on failure.
LONG _hread(HFILE file, void* buffer, LONG count);
HFILE _lclose(HFILE file);

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);  // 0 when the block cannot be had
void* GlobalLock(HGLOBAL block);               // null for no block
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success

namespace kernel {
// Opens a file for reading without waiting for a writer when it is a FIFO: the descriptor,
// in blocking mode again, and what fstat says of it in *st; -1 with errno set on failure.
// With wait_for_writer, a FIFO is opened as cat opens it: the open waits for a writer.
int open_for_reading(const char* path, struct stat* st, bool wait_for_writer = false);
// A block holding the first `bytes` bytes of the open regular file `fd`, read straight into
// it (one copy from the system's cache, none through a buffer of our own). 0 when the file
// is shorter, fails while it is read, or no block can be had. It is locked, unlocked and
// freed as any block; the descriptor may be closed once it is had. The bytes are read rather
// than mapped: a mapped file that another program cuts short would crash the reader.
HGLOBAL read_file_block(int fd, DWORD bytes);
// Limit on the size of one block, so tests can show the no-memory path; 0 means none.
void set_alloc_limit(DWORD bytes);
long live_blocks();
}  // namespace kernel
