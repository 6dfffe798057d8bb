// The thumbnail provider of Windows Explorer for ZO pictures, an in-process COM server
// (rorezivi-thumbnails.dll): Explorer hands it the file as a stream (IInitializeWithStream)
// and asks for a bitmap of at most cx x cx pixels (IThumbnailProvider). The bytes are read up
// to the limit and painted through the offscreen door, as the Linux thumbnailer paints them,
// so both refuse the same files.
#include <windows.h>
// The headers of the interfaces come after <windows.h>, which they need.
#include <propsys.h>
#include <thumbcache.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "loaders/windows/zo_thumbnail_provider.h"
#include "offscreen/image.h"
#include "offscreen/limits.h"

namespace {

// Objects alive and locks on the server: it may be unloaded when both are 0.
std::atomic<long> objects{0}, locks{0};

const offscreen::Limits& limits() { return offscreen::kImageLimits; }

// Reads the whole stream, refusing one longer than the limit without reading past it.
HRESULT read_all(IStream* stream, std::vector<uint8_t>* bytes) {
  uint8_t chunk[64 * 1024];
  for (;;) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return hr;
    if (bytes->size() + got > limits().bytes) return E_FAIL;
    bytes->insert(bytes->end(), chunk, chunk + got);
    if (hr == S_FALSE || got == 0) return S_OK;
  }
}

// A bitmap of the image, 32 bits a pixel, rows top to bottom, every pixel opaque.
HBITMAP bitmap_of(const offscreen::Image& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  auto* out = static_cast<uint8_t*>(bits);
  const size_t pixels = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* rgb = &image.rgb[i * 3];
    out[i * 4 + 0] = rgb[2];
    out[i * 4 + 1] = rgb[1];
    out[i * 4 + 2] = rgb[0];
    out[i * 4 + 3] = 255;
  }
  return bitmap;
}

class Provider final : public IThumbnailProvider, public IInitializeWithStream {
 public:
  Provider() { ++objects; }
  ~Provider() {
    if (stream_) stream_->Release();
    --objects;
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IThumbnailProvider))) {
      *out = static_cast<IThumbnailProvider*>(this);
    } else if (IsEqualIID(iid, __uuidof(IInitializeWithStream))) {
      *out = static_cast<IInitializeWithStream*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return ULONG(left);
  }

  // The stream is kept for GetThumbnail; a second one is refused, as Explorer expects.
  HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, DWORD) override {
    if (!stream) return E_INVALIDARG;
    if (stream_) return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    stream_ = stream;
    stream_->AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    if (!stream_) return E_UNEXPECTED;
    if (cx == 0 || cx > UINT(INT32_MAX)) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    const HRESULT read = read_all(stream_, &bytes);
    if (FAILED(read)) return read;
    offscreen::Image image;
    std::string why;
    const int side = int(cx);
    if (offscreen::picture_image(bytes, side, side, limits(), &image, &why) !=
        offscreen::ImageResult::painted)
      return E_FAIL;
    *bitmap = bitmap_of(image);
    if (!*bitmap) return E_OUTOFMEMORY;
    if (alpha) *alpha = WTSAT_RGB;
    return S_OK;
  }

 private:
  std::atomic<long> references_{1};
  IStream* stream_ = nullptr;
};

class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IClassFactory))) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The one factory lives as long as the server.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) Provider;
    if (!made) return E_OUTOFMEMORY;
    const HRESULT hr = made->QueryInterface(iid, out);
    made->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ++locks;
    } else {
      --locks;
    }
    return S_OK;
  }
};

Factory the_factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CLSID served{};
  if (FAILED(CLSIDFromString(kThumbnailProviderClass, &served)) || !IsEqualCLSID(clsid, served))
    return CLASS_E_CLASSNOTAVAILABLE;
  return the_factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return objects == 0 && locks == 0 ? S_OK : S_FALSE; }
