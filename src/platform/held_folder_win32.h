// Folders held open on Windows, for writing outputs by their names in a folder that cannot
// be swapped meanwhile: a descriptor of the C library over a handle of the folder, opened
// without leave to rename or remove it while held; and the identity of a file. Names are
// UTF-16 (platform/utf16_win32.h makes them). Plain types only, so that callers need not
// include <windows.h>, whose names clash with the platform's own.
#pragma once
#include <cstdint>
#include <string>

namespace win32 {

// What stands at a name, without following a link there.
enum class Standing { nothing, file, folder, link, device, unknown };
// What stands at `path` (UTF-16); *why the system's words when it cannot tell.
Standing standing_at(const std::wstring& path, std::string* why);
// Whether the link at `path` was made for a folder (a junction, a link to a folder): its
// own attributes say, whatever it points to now.
bool link_to_folder(const std::wstring& path);

// Opens the folder `path` (UTF-16) and holds it: a descriptor to close with close(), or -1
// with errno set. A link at `path` is not followed when `follow_link` is false (ELOOP).
int hold_folder(const std::wstring& path, bool follow_link);
// The full path of a held folder, in the form that takes any name below it ("" when the
// descriptor holds no folder).
std::wstring held_path(int fd);

// A file's volume and index, its identity on Windows: false when it cannot be opened.
bool identity_of_path(const std::wstring& path, uint64_t* volume, uint64_t* index);
bool identity_of_descriptor(int fd, uint64_t* volume, uint64_t* index);

// The errno that best says why the last Win32 call failed.
int last_error_code();

}  // namespace win32
