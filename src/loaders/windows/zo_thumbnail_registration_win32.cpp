// Registers and unregisters the thumbnail provider with regsvr32 (DllRegisterServer and
// DllUnregisterServer): the keys the installer writes, naming this DLL where it lies, so
// that a copy unpacked from the zip gives Explorer thumbnails too. The keys are the
// machine's (HKEY_LOCAL_MACHINE), as the installer's: regsvr32 runs as an administrator.
#include <windows.h>
// After <windows.h>, which it needs.
#include <olectl.h>

#include <string>
#include <vector>

#include "loaders/windows/zo_thumbnail_registration.h"

namespace {

// The full path of this DLL, whatever its length; empty when the system cannot tell it.
std::wstring this_dll() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&this_dll), &self))
    return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(self, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The provider's class, under the machine's classes.
std::wstring class_key() {
  return std::wstring(L"Software\\Classes\\CLSID\\") + kThumbnailProviderClass;
}

// The values written, as the installer writes them; nullptr names a key's own value.
struct Value {
  std::wstring key;
  const wchar_t* name;
  std::wstring data;
};

std::vector<Value> values(const std::wstring& dll) {
  const std::wstring server = class_key() + L"\\InprocServer32";
  return {
      {class_key(), nullptr, L"RoRezivi thumbnails"},
      {server, nullptr, dll},
      {server, L"ThreadingModel", L"Apartment"},
      {kZoThumbnailHandlerKey, nullptr, kThumbnailProviderClass},
  };
}

// The key's own value, or empty when it has none.
std::wstring default_value(const wchar_t* key) {
  wchar_t data[64] = {};
  DWORD size = sizeof data - sizeof data[0];
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, nullptr, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return {};
  return data;
}

// Removes the key when nothing is left in it (no value, no subkey): the .zo type's keys are
// shared with the installer's file type and whatever else knows .zo files.
LSTATUS remove_if_empty(const wchar_t* key) {
  HKEY open = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &open);
  if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (status != ERROR_SUCCESS) return status;
  DWORD subkeys = 0, values = 0;
  status = RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(open);
  if (status != ERROR_SUCCESS) return status;
  if (subkeys != 0 || values != 0) return ERROR_SUCCESS;
  status = RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// Removes the class and the type's handler when it names this class (another program's
// handler stays), then the type's keys that are left empty. The first failure, or success.
LSTATUS unregister() {
  LSTATUS first = RegDeleteTreeW(HKEY_LOCAL_MACHINE, class_key().c_str());
  if (first == ERROR_FILE_NOT_FOUND) first = ERROR_SUCCESS;
  if (_wcsicmp(default_value(kZoThumbnailHandlerKey).c_str(), kThumbnailProviderClass) == 0) {
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kZoThumbnailHandlerKey);
    if (first == ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) first = status;
  }
  for (const wchar_t* key : {kZoShellExKey, kZoTypeKey}) {
    const LSTATUS status = remove_if_empty(key);
    if (first == ERROR_SUCCESS) first = status;
  }
  return first;
}

}  // namespace

// Writes every value, or none: a failure takes back what was written.
STDAPI DllRegisterServer() {
  const std::wstring dll = this_dll();
  if (dll.empty()) return HRESULT_FROM_WIN32(GetLastError());
  for (const Value& v : values(dll)) {
    const LSTATUS status =
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, v.key.c_str(), v.name, REG_SZ, v.data.c_str(),
                        DWORD((v.data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
      unregister();
      return HRESULT_FROM_WIN32(status);
    }
  }
  return S_OK;
}

STDAPI DllUnregisterServer() {
  const LSTATUS status = unregister();
  return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}
