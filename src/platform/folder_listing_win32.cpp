// Reading a folder's entries on Windows: FindFirstFileExW, names turned from UTF-16 into
// UTF-8.
#include <windows.h>

#include "platform/folder_listing_system.h"
#include "platform/utf16_win32.h"

namespace folder::system {
void each_entry(const std::string& dir, const Visit& visit) {
  std::wstring folder = win32::wide(dir);
  if (folder.empty()) return;
  if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD attributes = found.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = win32::narrow(found.cFileName);
    if (name.empty()) continue;
    // A link: what it leads to must be a file that is there.
    const auto regular = [&] {
      if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
      const DWORD target = GetFileAttributesW((folder + found.cFileName).c_str());
      return target != INVALID_FILE_ATTRIBUTES && !(target & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (!visit(name, regular)) break;
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

}  // namespace folder::system
