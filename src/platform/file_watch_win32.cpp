// The file watch on Windows: the file itself looked at each time the loop asks (its size,
// its time of writing and its file index), with its folder held open as the watch's
// descriptor. Looking is exact and never late, where the folder's change notices come
// from the system some time after the write; the back end wakes the loop now and then
// while a file is watched, since the descriptor never becomes readable.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>
#include <windows.h>

#include "platform/file_watch.h"
#include "platform/held_folder_win32.h"
#include "platform/utf16_win32.h"

namespace kernel {
namespace {

// The file as it is now; `exists` false when it is not there (or is a folder).
template <typename Seen>
Seen look(const std::string& dir, const std::string& name) {
  Seen seen;
  const std::wstring path = win32::wide(dir + "/" + name);
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return seen;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    seen.exists = true;
    seen.size = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    seen.written =
        uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime;
    seen.volume = info.dwVolumeSerialNumber;
    seen.index = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  }
  CloseHandle(h);
  return seen;
}

}  // namespace

void FileWatch::start() {
  const std::wstring dir = win32::wide(dir_);
  HANDLE h = CreateFileW(dir.c_str(), FILE_LIST_DIRECTORY,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
  if (fd_ < 0) {
    CloseHandle(h);
    return;
  }
  seen_ = look<Seen>(dir_, name_);
}

void FileWatch::stop() { ::close(fd_); }

// The new file is looked at as it is now: what happened to it before is no news.
bool FileWatch::drop_news(const std::string& new_name) {
  seen_ = look<Seen>(dir_, new_name);
  return true;
}

unsigned FileWatch::news() {
  const Seen now = look<Seen>(dir_, name_);
  unsigned happened = 0;
  if (seen_.exists && !now.exists) {
    happened = FILE_GONE;
  } else if (!(now == seen_)) {
    happened = FILE_WRITTEN;
  }
  seen_ = now;
  return happened;
}

}  // namespace kernel
