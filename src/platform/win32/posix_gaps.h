// The few POSIX names the shared sources use that Windows lacks, made to mean what they
// mean there: a positioned read, flags that have no effect on Windows, and signal masks
// that hold nothing (Ctrl+C is met by the console handler of the whole-file writer). The
// Windows build includes this header first in every source; it never includes <windows.h>,
// whose names clash with the platform's own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef __cplusplus
#include <cstddef>

// Reads up to `count` bytes at `offset`. Unlike POSIX, it leaves the file position after
// the bytes read: callers that mix it with read() must seek first.
ssize_t pread(int fd, void* buffer, size_t count, off_t offset);

// Sockets are never files here; descriptors are never inherited by CreateProcess unless
// asked; opens never wait.
#ifndef S_ISSOCK
#define S_ISSOCK(m) 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

// Signal masks that hold nothing: Windows raises none of the signals they would hold.
#ifndef SIGHUP
#define SIGHUP 1
#endif
#ifndef SIG_BLOCK
typedef _sigset_t sigset_t;
#define SIG_BLOCK 0
#define SIG_SETMASK 2
inline int sigemptyset(sigset_t* set) { return *set = 0, 0; }
inline int sigaddset(sigset_t* set, int sig) { return *set |= sigset_t(1) << sig, 0; }
inline int sigprocmask(int, const sigset_t*, sigset_t* old) {
  if (old) *old = 0;
  return 0;
}
#endif
#endif
