// File facts on Windows: volume serial numbers and file indexes, whole-second times, devices
// opened to be known, positioned reads on the Win32 API.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/file_facts.h"
#include "platform/utf16_win32.h"

namespace {

bool identity(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, info) != 0;
}

bool identity_of(const char* name, BY_HANDLE_FILE_INFORMATION* info) {
  // The standard handle is borrowed, so this returns before the CloseHandle below, which is only
  // for the handle opened here.
  if (std::strcmp(name, "-") == 0) return identity(GetStdHandle(STD_INPUT_HANDLE), info);
  // Folders too need FILE_FLAG_BACKUP_SEMANTICS to be opened; no access right is asked.
  HANDLE h = CreateFileW(win32::wide(name).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool ok = identity(h, info);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok;
}

}  // namespace

namespace file_facts {

bool same_file(const char* first, const char* second) {
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  if (!identity_of(first, &a) || !identity_of(second, &b)) return false;
  // A file index identifies a file only within its volume, so the serial number must match as well
  // as both halves of the index.
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool not_older(const char* file, const char* than) {
  struct stat out {
  }, in{};
  if (::stat(file, &out) != 0 || ::stat(than, &in) != 0) return false;
  return out.st_mtime >= in.st_mtime;
}

bool is_device(const char* name) {
  struct stat st {};
  const int fd = ::open(name, O_RDONLY);
  // The result is kept in `known` so that the descriptor is closed on either outcome. A name that
  // cannot be opened for reading counts as no device.
  const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
  if (fd >= 0) ::close(fd);
  return known && S_ISCHR(st.st_mode);
}

bool is_pipe(unsigned mode) { return S_ISFIFO(mode); }

std::ptrdiff_t read_at(int fd, std::span<uint8_t> into, uint64_t offset) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || offset > uint64_t(INT64_MAX)) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  // The 64-bit offset travels in two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  // ReadFile takes a 32-bit count. Without the cap, a span of 0x100000000 bytes would be cut to 0
  // and look like the end of the file; with it, a larger span gets at most 0x40000000 bytes per
  // call.
  DWORD want = into.size() > 0x40000000u ? 0x40000000u : DWORD(into.size());
  DWORD got = 0;
  if (!ReadFile(h, into.data(), want, &got, &at)) {
    // Given an OVERLAPPED, a read at or past the end fails with this error, which is turned into
    // the promised 0.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return std::ptrdiff_t(got);
}

}  // namespace file_facts
