// The POSIX calls Windows lacks, on the Win32 API: a positioned read and the identity of a
// file.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/posix_gaps.h"

namespace {

// Names are UTF-8 (the programs run with the UTF-8 code page).
std::wstring wide(const char* name) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  std::wstring w(n > 0 ? size_t(n) : 1u, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, name, -1, w.data(), n);
  w.resize(std::wcslen(w.c_str()));
  return w;
}

bool identity(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, info) != 0;
}

bool identity_of(const char* name, BY_HANDLE_FILE_INFORMATION* info) {
  if (std::strcmp(name, "-") == 0) return identity(GetStdHandle(STD_INPUT_HANDLE), info);
  // Folders too need FILE_FLAG_BACKUP_SEMANTICS to be opened; no access right is asked.
  HANDLE h =
      CreateFileW(wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool ok = identity(h, info);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok;
}

}  // namespace

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || offset < 0) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
  DWORD want = count > 0x40000000u ? 0x40000000u : DWORD(count);
  DWORD got = 0;
  if (!ReadFile(h, buffer, want, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return ssize_t(got);
}

bool same_file_identity(const char* first, const char* second) {
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  if (!identity_of(first, &a) || !identity_of(second, &b)) return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}
