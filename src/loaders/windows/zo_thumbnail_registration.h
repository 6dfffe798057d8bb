// Where Explorer finds the thumbnail provider (rorezivi-thumbnails.dll): the keys under
// HKEY_LOCAL_MACHINE that the installer writes and that the DLL's own DllRegisterServer
// writes and DllUnregisterServer removes (regsvr32), for a copy unpacked from the zip.
#pragma once

#include "loaders/windows/zo_thumbnail_provider.h"

// Beside the provider's class (Software\Classes\CLSID\ and kThumbnailProviderClass, whose
// InprocServer32 names the DLL and its threading model): the .zo type, and its thumbnail
// handler (the interface IThumbnailProvider's), which names the class.
inline constexpr wchar_t kZoTypeKey[] = L"Software\\Classes\\.zo";
inline constexpr wchar_t kZoShellExKey[] = L"Software\\Classes\\.zo\\ShellEx";
inline constexpr wchar_t kZoThumbnailHandlerKey[] =
    L"Software\\Classes\\.zo\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}";
