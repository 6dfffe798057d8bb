// Folders held open on Windows and the identity of files, on the Win32 API.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/held_folder_win32.h"

namespace win32 {

// Reads the thread's last error, so it must run before another Win32 call can overwrite it;
// hold_folder takes its code before CloseHandle for that reason. Related system codes share one
// errno, such as a sharing violation and a write-protected disk both giving EACCES, and an
// unlisted one gives EIO.
int last_error_code() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    default: return EIO;
  }
}

Standing standing_at(const std::wstring& path, std::string* why) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD last = GetLastError();
    // A missing parent folder counts as nothing too; other failures, such as denied access, leave
    // the answer unknown.
    if (last == ERROR_FILE_NOT_FOUND || last == ERROR_PATH_NOT_FOUND) return Standing::nothing;
    if (why) *why = std::strerror(last_error_code());
    return Standing::unknown;
  }
  // Must precede the folder test: a junction carries both attributes and would otherwise pass for
  // a plain folder.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Standing::link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Standing::folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return Standing::device;
  return Standing::file;
}

bool link_to_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
  // match both masks.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS. Without `follow_link` the link itself is
// opened, so its attributes can reveal it and give ELOOP.
int hold_folder(const std::wstring& path, bool follow_link) {
  // No FILE_SHARE_DELETE: while the handle lives, nobody renames or removes the folder.
  HANDLE h = CreateFileW(
      path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | (follow_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = last_error_code();
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  int code = 0;
  if (!GetFileInformationByHandle(h, &info)) code = last_error_code();
  else if (!follow_link && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) code = ELOOP;
  else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) code = ENOTDIR;
  // On success the descriptor owns the handle, and closing it closes both; on failure the handle
  // is still ours to close.
  const int fd = code ? -1 : _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
  if (fd < 0) {
    CloseHandle(h);
    errno = code ? code : EMFILE;
  }
  return fd;
}

std::wstring held_path(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 3; ++tries) {
    const DWORD n = GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    // On success n leaves out the terminator; when the buffer is too small it is the size needed,
    // terminator included. A path of 300 characters first gives 301 against 260, then 300 against
    // 302.
    if (n < path.size()) {
      path.resize(n);
      // The form with the prefix \\?\ takes names of any length; it takes only \ between names.
      if (path.rfind(L"\\\\?\\", 0) != 0) path.insert(0, L"\\\\?\\");
      while (path.size() > 4 && path.back() == L'\\') path.pop_back();
      // A drive's root comes out as \\?\C: with no separator at its end.
      return path;
    }
    path.assign(n + 1, L'\0');
  }
  return {};
}

namespace {

// The index is unique only within its volume, so compare both values. On failure neither output is
// written.
bool identity_of_handle(HANDLE h, uint64_t* volume, uint64_t* index) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return false;
  *volume = info.dwVolumeSerialNumber;
  *index = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return true;
}

}  // namespace

bool identity_of_path(const std::wstring& path, uint64_t* volume, uint64_t* index) {
  // Access 0 asks for attributes only, and a link is followed, so the identity is its target's.
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool ok = identity_of_handle(h, volume, index);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok;
}

// The handle stays the descriptor's, so nothing is closed here.
bool identity_of_descriptor(int fd, uint64_t* volume, uint64_t* index) {
  return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), volume, index);
}

}  // namespace win32
