// The thumbnail provider of Windows Explorer for ZO pictures (rorezivi-thumbnails.dll): the
// class it serves, which the installer (or regsvr32, zo_thumbnail_registration.h) registers
// as the .zo type's thumbnail handler and the test asks COM for.
#pragma once

inline constexpr wchar_t kThumbnailProviderClass[] = L"{611B3193-D392-4063-B901-280B85C6F3F5}";
