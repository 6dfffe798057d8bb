// Reading a folder's entries on Windows: FindFirstFileExW, names turned from UTF-16 into
// UTF-8.
#include <windows.h>

#include "platform/folder_listing_system.h"

namespace folder::system {
namespace {

std::wstring wide(const std::string& name) {
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), int(name.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), int(name.size()), w.data(), n);
  return w;
}

std::string narrow(const wchar_t* name) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, s.data(), n, nullptr, nullptr);
  s.resize(size_t(n - 1));
  return s;
}

}  // namespace

void each_entry(const std::string& dir, const Visit& visit) {
  std::wstring folder = wide(dir);
  if (folder.empty()) return;
  if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD attributes = found.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = narrow(found.cFileName);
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
