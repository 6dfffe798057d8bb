// Reading a folder's regular files on Windows: FindFirstFileExW, names turned from UTF-16
// into UTF-8.
#include <windows.h>

#include "platform/folder_listing.h"

namespace folder {
namespace {

// Malformed UTF-8 makes the sizing call return 0 because of MB_ERR_INVALID_CHARS, so a bad name
// comes back empty, just as an empty one does.
std::wstring wide(const std::string& name) {
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), int(name.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), int(name.size()), w.data(), n);
  return w;
}

std::string narrow(const wchar_t* name) {
  // Length -1 means up to the terminator, which n then counts: "ab" gives 3, and an empty name 1.
  // With flags 0, an unpaired surrogate is replaced, not refused.
  const int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, s.data(), n, nullptr, nullptr);
  s.resize(size_t(n - 1));
  return s;
}

}  // namespace

std::vector<std::string> regular_files(const std::string& dir,
                                       const std::function<bool(const std::string&)>& keep,
                                       size_t limit) {
  std::vector<std::string> names;
  std::wstring folder = wide(dir);
  // Covers both an empty `dir` and one that is not valid UTF-8; the current folder has to be given
  // as ".".
  if (folder.empty()) return names;
  // `folder` is the prefix of the search pattern and of each link's path below, so it must end in
  // a separator.
  if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const DWORD attributes = found.dwFileAttributes;
    // In a do-while, `continue` goes to the condition, so a skipped entry still advances the
    // search.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = narrow(found.cFileName);
    if (name.empty() || !keep(name)) continue;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A link: what it leads to must be a file that is there.
      const DWORD target = GetFileAttributesW((folder + found.cFileName).c_str());
      if (target == INVALID_FILE_ATTRIBUTES || (target & FILE_ATTRIBUTE_DIRECTORY)) continue;
    }
    names.push_back(std::move(name));
  } while (names.size() < limit && FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

}  // namespace folder
