// Explorer's thumbnail provider (rorezivi-thumbnails.dll) asked as Explorer asks it: the
// class registered as the installer registers it, made by COM, given a stream and asked for
// a bitmap. Its pixels are the offscreen door's image of the same bytes; what
// the door refuses, the provider refuses.
#include <windows.h>
// After <windows.h>, which they need.
#include <propsys.h>
#include <shlwapi.h>
#include <thumbcache.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "case_name.h"
#include "loaders/windows/zo_thumbnail_provider.h"
#include "offscreen/image.h"
#include "offscreen/limits.h"

namespace {

std::vector<uint8_t> sample(const std::string& name) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The class registered among the machine's classes for the test's life, as the installer
// registers it (wine's COM reads no classes of the user), and COM started on this thread.
// With RZ_THUMBNAILS_REGISTERED set, the class is taken as registered already (by regsvr32,
// in windows_port.sh) and its keys are left alone.
bool registered_before() { return getenv("RZ_THUMBNAILS_REGISTERED") != nullptr; }

class ThumbnailProvider : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    if (registered_before()) return;
    wchar_t dll[MAX_PATH];
    const std::string built = RZ_BINARY_DIR "/rorezivi-thumbnails.dll";  // ASCII
    const std::wstring given(built.begin(), built.end());
    ASSERT_GT(GetFullPathNameW(given.c_str(), MAX_PATH, dll, nullptr), 0u);
    const std::wstring key =
        std::wstring(L"Software\\Classes\\CLSID\\") + kThumbnailProviderClass + L"\\InprocServer32";
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, dll,
                              DWORD((wcslen(dll) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const wchar_t apartment[] = L"Apartment";
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"ThreadingModel", REG_SZ, apartment,
                              sizeof apartment),
              ERROR_SUCCESS);
  }
  static void TearDownTestSuite() {
    if (!registered_before())
      RegDeleteTreeW(
          HKEY_LOCAL_MACHINE,
          (std::wstring(L"Software\\Classes\\CLSID\\") + kThumbnailProviderClass).c_str());
    CoUninitialize();
  }

  // A new provider made by COM, its stream interface alongside.
  IThumbnailProvider* make(IInitializeWithStream** init) {
    CLSID clsid{};
    EXPECT_TRUE(SUCCEEDED(CLSIDFromString(kThumbnailProviderClass, &clsid)));
    IThumbnailProvider* provider = nullptr;
    const HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IThumbnailProvider),
                         reinterpret_cast<void**>(&provider));
    EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
    if (provider) {
      EXPECT_TRUE(SUCCEEDED(provider->QueryInterface(__uuidof(IInitializeWithStream),
                                                     reinterpret_cast<void**>(init))));
    }
    return provider;
  }
};

// The bitmap's pixels as RGB, 3 bytes a pixel, rows top to bottom.
std::vector<uint8_t> rgb_of(HBITMAP bitmap, int* width, int* height) {
  BITMAP b{};
  if (!GetObjectW(bitmap, sizeof b, &b)) return {};
  *width = b.bmWidth;
  *height = b.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = b.bmWidth;
  info.bmiHeader.biHeight = -b.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> bgra(size_t(b.bmWidth) * size_t(b.bmHeight) * 4);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, UINT(b.bmHeight), bgra.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  if (rows != b.bmHeight) return {};
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < bgra.size(); i += 4)
    rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
  return rgb;
}

struct Case {
  const char* what;
  const char* sample;
  UINT cx;
};

const Case pictures[] = {
    {"EGA at Explorer's usual size", "ega_roses.zo", 256},
    {"CGA small", "cga_star.zo", 32},
    {"VGA at an odd size", "vga_showcase.zo", 97},
    {"larger than the largest side", "vga_charset.zo", 5000},
};

class ThumbnailPictures : public ThumbnailProvider, public testing::WithParamInterface<Case> {};

TEST_P(ThumbnailPictures, TheDoorsImageOfTheBytes) {
  const Case& c = GetParam();
  const std::vector<uint8_t> bytes = sample(c.sample);
  ASSERT_FALSE(bytes.empty());
  offscreen::Image want;
  std::string why;
  ASSERT_EQ(
      offscreen::picture_image(bytes, int(c.cx), int(c.cx), offscreen::kImageLimits, &want, &why),
      offscreen::ImageResult::painted)
      << why;
  IInitializeWithStream* init = nullptr;
  IThumbnailProvider* provider = make(&init);
  ASSERT_TRUE(provider && init);
  IStream* stream = SHCreateMemStream(bytes.data(), UINT(bytes.size()));
  ASSERT_TRUE(stream);
  EXPECT_EQ(init->Initialize(stream, STGM_READ), S_OK);
  EXPECT_EQ(init->Initialize(stream, STGM_READ), HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED));
  stream->Release();
  HBITMAP bitmap = nullptr;
  WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
  ASSERT_EQ(provider->GetThumbnail(c.cx, &bitmap, &alpha), S_OK);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(alpha, WTSAT_RGB);
  int width = 0, height = 0;
  const std::vector<uint8_t> got = rgb_of(bitmap, &width, &height);
  DeleteObject(bitmap);
  EXPECT_EQ(width, want.width);
  EXPECT_EQ(height, want.height);
  EXPECT_LE(width, int(std::min<UINT>(c.cx, UINT(offscreen::kImageLimits.side))));
  EXPECT_TRUE(got == want.rgb) << "the pixels differ from the door's image";
  init->Release();
  provider->Release();
}

INSTANTIATE_TEST_SUITE_P(Samples, ThumbnailPictures, testing::ValuesIn(pictures),
                         testnames::ByWhat());

// What the door refuses gives no bitmap: bytes that are no picture, a file past the limit of
// bytes (refused before it is read whole), and a request before any stream or of no size.
TEST_F(ThumbnailProvider, RefusesWhatTheDoorRefuses) {
  const std::string text = "not a picture";
  const std::vector<uint8_t> roses = sample("ega_roses.zo");
  std::vector<uint8_t> long_file = roses;
  long_file.resize(offscreen::kImageLimits.bytes + 1, 0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"text", {text.begin(), text.end()}},
      {"cut short", {roses.begin(), roses.begin() + 7}},
      {"longer than the limit", long_file},
  };
  for (const auto& r : refused) {
    IInitializeWithStream* init = nullptr;
    IThumbnailProvider* provider = make(&init);
    ASSERT_TRUE(provider && init);
    IStream* stream = SHCreateMemStream(r.bytes.data(), UINT(r.bytes.size()));
    ASSERT_TRUE(stream);
    EXPECT_EQ(init->Initialize(stream, STGM_READ), S_OK) << r.what;
    stream->Release();
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    EXPECT_TRUE(FAILED(provider->GetThumbnail(128, &bitmap, nullptr))) << r.what;
    EXPECT_EQ(bitmap, nullptr) << r.what;
    init->Release();
    provider->Release();
  }
  IInitializeWithStream* init = nullptr;
  IThumbnailProvider* provider = make(&init);
  ASSERT_TRUE(provider && init);
  HBITMAP bitmap = nullptr;
  EXPECT_EQ(provider->GetThumbnail(128, &bitmap, nullptr), E_UNEXPECTED);
  EXPECT_EQ(init->Initialize(nullptr, STGM_READ), E_INVALIDARG);
  IStream* stream = SHCreateMemStream(roses.data(), UINT(roses.size()));
  ASSERT_TRUE(stream);
  EXPECT_EQ(init->Initialize(stream, STGM_READ), S_OK);
  stream->Release();
  EXPECT_EQ(provider->GetThumbnail(0, &bitmap, nullptr), E_INVALIDARG);
  EXPECT_EQ(bitmap, nullptr);
  init->Release();
  provider->Release();
}

}  // namespace
