// Writing an output file whole or not at all on Windows: a temporary file beside the
// target, flushed to the disk and moved over it once complete, or an empty file written where
// it is; or one name in a folder held open, following nothing at that name.
//
// What differs from the POSIX writer: Ctrl+C, Ctrl+Break and the closing of the console are
// met by a console control handler that removes the temporary file, or empties an empty file
// written in place (Windows has no SIGTERM or SIGHUP); a symbolic link is replaced itself
// rather than followed, even one to an empty file; and a read-only file is refused, as the
// file's permission is on Linux.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/output/output_file.h"
#include "platform/win32/closed_pipe.h"
#include "platform/win32/held_folder.h"

namespace out {
namespace {

std::wstring wide(const std::string& name) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, w.data(), n);
  w.resize(size_t(n - 1));
  return w;
}

// The temporary file being written, for the console handler to remove. The handler runs on
// a thread of its own while the writer still holds the file open; the file is opened to be
// shared for deletion (kShareDelete), so the removal takes hold then, and the name goes at
// the latest when the process ends and its handles close.
std::atomic<const wchar_t*> pending_temp{nullptr};
// The empty file being written in place, for the handler to empty again.
std::atomic<HANDLE> pending_in_place{INVALID_HANDLE_VALUE};

// Empties the file `h` is open on.
bool truncate_to_nothing(HANDLE h) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

BOOL WINAPI remove_pending_temp(DWORD) {
  if (const wchar_t* name = pending_temp.load()) DeleteFileW(name);
  if (const HANDLE h = pending_in_place.load(); h != INVALID_HANDLE_VALUE) truncate_to_nothing(h);
  return FALSE;  // the next handler (the default one ends the process) goes on
}

// The sharing of a temporary file while it is written: nobody else writes it, and the
// console handler may remove it. A move of a file that is to be removed fails, so a write
// that goes on after the handler ends as a failure, not as a target replaced.
constexpr DWORD kShareDelete = FILE_SHARE_DELETE;

// While it lives, the console's stop events remove `name`, or empty the file `in_place` is
// open on, before the process ends.
class TempGuard {
 public:
  explicit TempGuard(const wchar_t* name, HANDLE in_place = INVALID_HANDLE_VALUE) {
    pending_temp.store(name);
    pending_in_place.store(in_place);
    SetConsoleCtrlHandler(remove_pending_temp, TRUE);
  }
  ~TempGuard() {
    SetConsoleCtrlHandler(remove_pending_temp, FALSE);
    pending_temp.store(nullptr);
    pending_in_place.store(INVALID_HANDLE_VALUE);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;
};

bool fail(std::string* error, const std::string& path, int code) {
  if (error) *error = "cannot write " + path + ": " + std::strerror(code);
  return false;
}

// The errno that best says why a Win32 call failed.
int code_of(DWORD last) {
  switch (last) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    default: return EIO;
  }
}

// Writes every byte; on failure sets errno and, when `last` is given, the system's error.
bool write_all(HANDLE h, std::span<const uint8_t> bytes, DWORD* last = nullptr) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD want = left > 0x40000000u ? 0x40000000u : DWORD(left);
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, want, &wrote, nullptr)) {
      if (last) *last = GetLastError();
      errno = code_of(GetLastError());
      return false;
    }
    if (wrote == 0) {
      errno = ENOSPC;
      return false;
    }
    done += wrote;
  }
  return true;
}

bool write_direct(HANDLE h, const std::string& path, std::span<const uint8_t> bytes,
                  std::string* error) {
  return write_all(h, bytes) ? true : fail(error, path, errno);
}

// An empty file `h` is open on, written where it is: whoever made it may hold it open and
// read the bytes back through that handle, which a move would leave on the old, empty file.
// It is flushed before it counts as written; a failure, or a stop from the console, empties
// it again, so it holds either nothing or the whole output.
bool write_in_place(HANDLE h, const std::string& path, std::span<const uint8_t> bytes,
                    std::string* error) {
  bool ok;
  int code;
  {
    const TempGuard guard(nullptr, h);
    ok = write_all(h, bytes);
    code = errno;
    if (ok && !FlushFileBuffers(h)) {
      ok = false;
      code = code_of(GetLastError());
    }
    if (!ok) truncate_to_nothing(h);
  }
  if (!CloseHandle(h) && ok) {
    ok = false;
    code = code_of(GetLastError());
  }
  return ok ? true : fail(error, path, code);
}

}  // namespace

bool write_whole_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  if (path == "-") {
    // Standard output in binary mode, as the tool sets it; flushed first so that bytes the
    // C library holds go before these.
    std::fflush(stdout);
    DWORD last = 0;
    if (write_all(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), bytes, &last))
      return true;
    win32::note_stdout_write_error(last);  // for the tool to tell a reader that left
    return fail(error, "standard output", errno);
  }
  const std::wstring target = wide(path);
  if (target.empty()) return fail(error, path, ENOENT);

  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return fail(error, path, EISDIR);
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return fail(error, path, EACCES);
  {
    // A device such as NUL or CON, or a named pipe, is written in place, and so is an empty
    // file (a link is replaced, not followed, whatever it points to).
    HANDLE h = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      if (GetFileType(h) != FILE_TYPE_DISK) {
        const bool ok = write_direct(h, path, bytes, error);
        CloseHandle(h);
        return ok;
      }
      LARGE_INTEGER size{};
      if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && GetFileSizeEx(h, &size) &&
          size.QuadPart == 0)
        return write_in_place(h, path, bytes, error);
      CloseHandle(h);
    }
  }

  const size_t slash = target.find_last_of(L"/\\:");
  const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  // A name of our own beside the target: the process and a counter make it unique, and
  // CREATE_NEW never opens a file that is already there.
  static unsigned serial = 0;
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = folder + L"." + base + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial) + L".tmp";
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, kShareDelete, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return fail(error, path, code_of(GetLastError()));
  TempGuard guard(temp.c_str());

  bool ok = write_all(h, bytes);
  int code = errno;
  if (ok && !FlushFileBuffers(h)) {
    ok = false;
    code = code_of(GetLastError());
  }
  CloseHandle(h);
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    code = code_of(GetLastError());
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    return fail(error, path, code);
  }
  return true;
}

int open_folder(const std::string& path) {
  const std::wstring name = win32::wide(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return win32::hold_folder(name, true);
}

bool write_whole_file_at(const FolderEntry& at, std::span<const uint8_t> bytes,
                         std::string* error) {
  const auto refuse = [&](const std::string& why) {
    if (error) *error = "cannot write " + at.shown + ": " + why;
    return false;
  };
  if (at.name.empty() || at.name.find_first_of("/\\:") != std::string::npos || at.name == "." ||
      at.name == "..")
    return refuse(std::strerror(EINVAL));
  const std::wstring folder = win32::held_path(at.folder);
  const std::wstring name = win32::wide(at.name);
  if (folder.empty()) return refuse(std::strerror(EBADF));
  if (name.empty()) return refuse(std::strerror(EINVAL));
  const std::wstring target = folder + L"\\" + name;
  std::string cause;
  switch (win32::standing_at(target, &cause)) {
    case win32::Standing::nothing: break;
    case win32::Standing::file:
      // A read-only file is not replaced, as a file without write permission is not on Linux.
      if (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY)
        return refuse(std::strerror(EACCES));
      break;
    case win32::Standing::link:
      return refuse("a symbolic link stands at its name; it is not followed");
    case win32::Standing::folder: return refuse(std::strerror(EISDIR));
    case win32::Standing::device:
      return refuse("something other than a regular file stands at its name");
    case win32::Standing::unknown: return refuse(cause);
  }
  std::wstring base = name;
  if (base.size() > 200) base.resize(200);
  static unsigned serial = 0;
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = folder + L"\\." + base + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial) + L".tmp";
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, kShareDelete, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return refuse(std::strerror(code_of(GetLastError())));
  TempGuard guard(temp.c_str());
  bool ok = write_all(h, bytes);
  int code = errno;
  if (ok && !FlushFileBuffers(h)) {
    ok = false;
    code = code_of(GetLastError());
  }
  CloseHandle(h);
  // The move replaces whatever stands at the name by then, a link planted there since it was
  // looked at included, and never writes through it.
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    code = code_of(GetLastError());
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    return refuse(std::strerror(code));
  }
  return true;
}

bool write_whole_file_at(const FolderEntry& at, std::string_view text, std::string* error) {
  return write_whole_file_at(
      at, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

bool write_whole_file(const std::string& path, std::string_view text, std::string* error) {
  return write_whole_file(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace out
