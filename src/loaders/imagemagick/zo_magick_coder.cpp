// The ImageMagick 6 coder module for ZO pictures: convert, identify, display and the
// programs over MagickCore read the format ZO (by the .zo ending or the ZO: prefix) through
// it. The file is judged first, so that -ping and identify tell the size of valid pictures
// only, then painted through librorezivi at -size or -density (640 x 480 when neither is
// given).
#include <magick/MagickCore.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "rorezivi.h"

namespace {

const rorezivi_limits& limits() {
  static const rorezivi_limits image_limits = rorezivi_image_limits();
  return image_limits;
}

// Reads the file ("-": standard input) to its end, but never more than the limit: false
// when it holds more. The coder takes no blobs, so ImageMagick hands a picture in memory
// over as a temporary file.
bool read_bounded(std::FILE* file, std::vector<uint8_t>* bytes) {
  unsigned char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    if (uint64_t(bytes->size()) + n > limits().bytes) return false;
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
  return true;
}

// Ends the read with the words given, as ImageMagick's own readers do.
Image* refuse(Image* image, ExceptionInfo* exception, ExceptionType type, const std::string& why) {
  (void)ThrowMagickException(exception, GetMagickModule(), type, why.c_str(), "`%s'",
                             image->filename);
  (void)DestroyImageList(image);
  return nullptr;
}

Quantum quantum_of(uint8_t value) {
  return Quantum(std::lround(double(value) * QuantumRange / 255.0));
}

// What the library gave instead of a picture or an image, as ImageMagick's kind and words.
Image* refused(Image* image, ExceptionInfo* exception, const rorezivi_error& why) {
  switch (why.status) {
    case ROREZIVI_NO_MEMORY: return refuse(image, exception, ResourceLimitError, why.message);
    case ROREZIVI_BEYOND_LIMITS:
      return refuse(image, exception, CorruptImageError, std::string("ZO picture ") + why.message);
    default: break;
  }
  return refuse(image, exception, CorruptImageError, why.message);
}

// The size a host asks for: -size, else -density as a vector format's resolution (the
// picture is 640 x 480 at 72 pixels an inch, as ImageMagick takes a vector picture to be;
// vips's magickload has only this option), else the 640 x 480 given. Each side is kept
// below 2^20 here; rorezivi_image_fit bounds it further.
void asked_size(const ImageInfo* image_info, int* width, int* height) {
  const auto bounded = [](double side) { return int(std::min(std::max(side, 0.0), 1048576.0)); };
  if (image_info->size) {
    RectangleInfo geometry{};
    (void)ParseAbsoluteGeometry(image_info->size, &geometry);
    if (geometry.width > 0 && geometry.height > 0) {
      *width = bounded(double(geometry.width));
      *height = bounded(double(geometry.height));
    }
    return;
  }
  if (!image_info->density) return;
  GeometryInfo density{};
  const MagickStatusType given = ParseGeometry(image_info->density, &density);
  if (!(given & RhoValue) || !(density.rho > 0)) return;
  if (!(given & SigmaValue) || !(density.sigma > 0)) density.sigma = density.rho;
  *width = std::max(1, bounded(std::round(*width * density.rho / 72.0)));
  *height = std::max(1, bounded(std::round(*height * density.sigma / 72.0)));
}

// Closes the picture however the read ends.
struct Picture {
  rorezivi_picture* handle = nullptr;
  ~Picture() { rorezivi_close(handle); }
};

Image* read_zo(const ImageInfo* image_info, ExceptionInfo* exception) {
  Image* image = AcquireImage(image_info);
  try {
    std::vector<uint8_t> bytes;
    const bool from_stdin = std::string(image_info->filename) == "-";
    std::FILE* file = from_stdin ? stdin : std::fopen(image_info->filename, "rb");
    if (!file) return refuse(image, exception, FileOpenError, "cannot open the ZO picture");
    const bool whole = read_bounded(file, &bytes);
    if (!from_stdin) std::fclose(file);
    if (!whole)
      return refuse(image, exception, CorruptImageError,
                    "ZO picture longer than " + std::to_string(limits().bytes) + " bytes");
    rorezivi_error why{};
    Picture picture;
    if (rorezivi_open_bytes(bytes.data(), bytes.size(), &limits(), &picture.handle, &why) !=
        ROREZIVI_OK)
      return refused(image, exception, why);
    rorezivi_verdict verdict{};
    rorezivi_check(picture.handle, &verdict);
    if (!verdict.valid) return refuse(image, exception, CorruptImageError, verdict.message);
    int width = ROREZIVI_IMAGE_WIDTH, height = ROREZIVI_IMAGE_HEIGHT;
    asked_size(image_info, &width, &height);
    const int asked_width = width, asked_height = height;
    if (!rorezivi_image_fit(&width, &height, &limits()))
      return refuse(image, exception, OptionError,
                    "ZO picture asked for at " + std::to_string(asked_width) + " x " +
                        std::to_string(asked_height) + " pixels: no image of that size");
    image->columns = size_t(width);
    image->rows = size_t(height);
    if (image_info->ping) return GetFirstImageInList(image);
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> rgb(row * size_t(height));
    if (rorezivi_render_image(picture.handle, asked_width, asked_height, &limits(), rgb.data(), row,
                              rgb.size(), &why) != ROREZIVI_OK)
      return refused(image, exception, why);
    if (SetImageExtent(image, size_t(width), size_t(height)) == MagickFalse) {
      InheritException(exception, &image->exception);
      (void)DestroyImageList(image);
      return nullptr;
    }
    for (int y = 0; y < height; ++y) {
      PixelPacket* q = QueueAuthenticPixels(image, 0, y, image->columns, 1, exception);
      if (!q) break;
      const uint8_t* p = &rgb[size_t(y) * row];
      for (int x = 0; x < width; ++x, ++q, p += 3) {
        SetPixelRed(q, quantum_of(p[0]));
        SetPixelGreen(q, quantum_of(p[1]));
        SetPixelBlue(q, quantum_of(p[2]));
        SetPixelOpacity(q, OpaqueOpacity);
      }
      if (SyncAuthenticPixels(image, exception) == MagickFalse) break;
    }
    return GetFirstImageInList(image);
  } catch (const std::bad_alloc&) {
    return refuse(image, exception, ResourceLimitError, "no memory for the ZO picture");
  }
}

MagickBooleanType is_zo(const unsigned char* magick, const size_t length) {
  return rorezivi_is_zo(magick, std::min<size_t>(length, 5)) ? MagickTrue : MagickFalse;
}

}  // namespace

extern "C" {

ModuleExport size_t RegisterZOImage(void) {
  MagickInfo* entry = SetMagickInfo("ZO");
  entry->decoder = read_zo;
  entry->magick = is_zo;
  entry->adjoin = MagickFalse;
  entry->blob_support = MagickFalse;
  entry->description = ConstantString("ZO vector picture");
  entry->mime_type = ConstantString("image/x-zo");
  entry->magick_module = ConstantString("ZO");
  (void)RegisterMagickInfo(entry);
  return MagickImageCoderSignature;
}

ModuleExport void UnregisterZOImage(void) { (void)UnregisterMagickInfo("ZO"); }

}  // extern "C"
