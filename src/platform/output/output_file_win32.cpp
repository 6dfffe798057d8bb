// The whole-file writer's system part on Windows: a temporary file beside the target,
// flushed to the disk and moved over it once complete, or an empty file written where it is;
// or one name in a folder held open, following nothing at that name.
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

#include "platform/closed_pipe_win32.h"
#include "platform/held_folder_win32.h"
#include "platform/output/output_file_system.h"
#include "platform/utf16_win32.h"

namespace out::system {
namespace {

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

// Writes every byte; on failure sets errno and, when `last` is given, the system's error.
bool write_all(HANDLE h, std::span<const uint8_t> bytes, DWORD* last = nullptr) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD want = left > 0x40000000u ? 0x40000000u : DWORD(left);
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, want, &wrote, nullptr)) {
      if (last) *last = GetLastError();
      errno = win32::last_error_code();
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

// Makes a temporary file named after `base` in `folder` (ending in a separator, or empty):
// a name of our own, which the process and a counter make unique, and CREATE_NEW never opens
// a file that is already there. The name in *temp.
HANDLE make_temp(const std::wstring& folder, const std::wstring& base, DWORD flags,
                 std::wstring* temp) {
  static unsigned serial = 0;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    *temp = folder + L"." + base + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial) + L".tmp";
    h = CreateFileW(temp->c_str(), GENERIC_WRITE, kShareDelete, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return h;
}

// Writes the temporary file `h` is open on, flushes it to the disk and moves it over
// `target`; removes it on failure.
int write_and_move(HANDLE h, const std::wstring& temp, const std::wstring& target,
                   std::span<const uint8_t> bytes) {
  const TempGuard guard(temp.c_str());
  bool ok = write_all(h, bytes);
  int code = errno;
  if (ok && !FlushFileBuffers(h)) {
    ok = false;
    code = win32::last_error_code();
  }
  CloseHandle(h);
  // The move replaces whatever stands at the name by then, a link planted there since it was
  // looked at included, and never writes through it.
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    code = win32::last_error_code();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    return code;
  }
  return 0;
}

HANDLE handle_of(const Target& target) { return reinterpret_cast<HANDLE>(target.handle); }

}  // namespace

int write_standard_output(std::span<const uint8_t> bytes) {
  // Standard output in binary mode, as the tool sets it; flushed first so that bytes the C
  // library holds go before these.
  std::fflush(stdout);
  DWORD last = 0;
  if (write_all(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), bytes, &last)) return 0;
  win32::note_stdout_write_error(last);  // for the tool to tell a reader that left
  return errno;
}

int look_at(const std::string& path, Target* target) {
  target->name = path;
  const std::wstring name = win32::wide(path);
  if (name.empty()) return ENOENT;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return EACCES;
  if (exists) target->kind = Target::Kind::file;
  // A device such as NUL or CON, or a named pipe, is written in place, and so is an empty
  // file (a link is replaced, not followed, whatever it points to).
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size{};
  if (GetFileType(h) != FILE_TYPE_DISK) {
    target->kind = Target::Kind::device;
  } else if (exists && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && GetFileSizeEx(h, &size) &&
             size.QuadPart == 0) {
    target->kind = Target::Kind::empty_file;
  } else {
    CloseHandle(h);
    return 0;
  }
  target->handle = reinterpret_cast<intptr_t>(h);
  return 0;
}

int write_device(const Target& target, std::span<const uint8_t> bytes) {
  const HANDLE h = handle_of(target);
  const int code = write_all(h, bytes) ? 0 : errno;
  CloseHandle(h);
  return code;
}

// It is flushed before it counts as written.
int write_in_place(const Target& target, std::span<const uint8_t> bytes) {
  const HANDLE h = handle_of(target);
  bool ok;
  int code;
  {
    const TempGuard guard(nullptr, h);
    ok = write_all(h, bytes);
    code = errno;
    if (ok && !FlushFileBuffers(h)) {
      ok = false;
      code = win32::last_error_code();
    }
    if (!ok) truncate_to_nothing(h);
  }
  if (!CloseHandle(h) && ok) {
    ok = false;
    code = win32::last_error_code();
  }
  return ok ? 0 : code;
}

int replace(const Target& target, const std::string& folder, const std::string& base,
            std::span<const uint8_t> bytes) {
  std::wstring temp;
  const HANDLE h = make_temp(win32::wide(folder), win32::wide(base), 0, &temp);
  if (h == INVALID_HANDLE_VALUE) return win32::last_error_code();
  return write_and_move(h, temp, win32::wide(target.name), bytes);
}

bool is_entry_name(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos;
}

Standing standing_at(const FolderEntry& at, std::string* refused, unsigned*) {
  const std::wstring folder = win32::held_path(at.folder);
  const std::wstring name = win32::wide(at.name);
  if (folder.empty()) {
    *refused = std::strerror(EBADF);
    return Standing::nothing;
  }
  if (name.empty()) {
    *refused = std::strerror(EINVAL);
    return Standing::nothing;
  }
  const std::wstring target = folder + L"\\" + name;
  switch (win32::standing_at(target, refused)) {
    case win32::Standing::nothing: return Standing::nothing;
    case win32::Standing::file:
      // A read-only file is not replaced, as a file without write permission is not on Linux.
      if (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY)
        *refused = std::strerror(EACCES);
      return Standing::file;
    case win32::Standing::link: return Standing::link;
    case win32::Standing::folder: return Standing::folder;
    case win32::Standing::device: return Standing::other;
    case win32::Standing::unknown: break;
  }
  return Standing::nothing;  // *refused says why
}

int replace_at(const FolderEntry& at, const std::string& base, bool, unsigned,
               std::span<const uint8_t> bytes) {
  const std::wstring folder = win32::held_path(at.folder) + L"\\";
  std::wstring temp;
  const HANDLE h = make_temp(folder, win32::wide(base), FILE_FLAG_OPEN_REPARSE_POINT, &temp);
  if (h == INVALID_HANDLE_VALUE) return win32::last_error_code();
  return write_and_move(h, temp, folder + win32::wide(at.name), bytes);
}

}  // namespace out::system

namespace out {

int open_folder(const std::string& path) {
  const std::wstring name = win32::wide(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return win32::hold_folder(name, true);
}

}  // namespace out
