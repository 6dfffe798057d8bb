// The image loader for imlib2: the viewers over imlib2 (feh, nsxiv, sxiv) open ZO pictures
// through it. imlib2 maps the file and asks first for the size alone, then for the pixels;
// the file is judged before either is given, and painted through librorezivi at the
// natural size, imlib2 having no size to ask for.
// imlib2's loader header is C, without a linkage block of its own.
extern "C" {
#include <Imlib2_Loader.h>
}

#include <algorithm>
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

// imlib2 gives the caller only the status, so the words go to standard error, as the
// Qt plugin's do.
int refuse(const char* name, const std::string& why, int status) {
  std::fprintf(stderr, "zo loader: %s: %s\n", name ? name : "picture", why.c_str());
  return status;
}

int refused(const char* name, const rorezivi_error& why) {
  return refuse(name, why.message, why.status == ROREZIVI_NO_MEMORY ? LOAD_OOM : LOAD_BADIMAGE);
}

// Closes the picture however the load ends.
struct Picture {
  rorezivi_picture* handle = nullptr;
  ~Picture() { rorezivi_close(handle); }
};

int load(ImlibImage* im, int load_data) {
  const void* bytes = im->fi->fdata;
  const size_t size = size_t(im->fi->fsize);
  // A file of another type is left to the other loaders, without a word.
  if (!rorezivi_is_zo(bytes, std::min<size_t>(size, 5))) return LOAD_FAIL;
  try {
    rorezivi_error why{};
    Picture picture;
    if (rorezivi_open_bytes(bytes, size, &limits(), &picture.handle, &why) != ROREZIVI_OK)
      return refused(im->fi->name, why);
    rorezivi_verdict verdict{};
    rorezivi_check(picture.handle, &verdict);
    if (!verdict.valid) return refuse(im->fi->name, verdict.message, LOAD_BADIMAGE);
    int width = ROREZIVI_IMAGE_WIDTH, height = ROREZIVI_IMAGE_HEIGHT;
    rorezivi_image_fit(&width, &height, &limits());
    im->w = width;
    im->h = height;
    if (!load_data) return LOAD_SUCCESS;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb(count * 3);
    if (rorezivi_render_image(picture.handle, ROREZIVI_IMAGE_WIDTH, ROREZIVI_IMAGE_HEIGHT,
                              &limits(), rgb.data(), size_t(width) * 3, rgb.size(),
                              &why) != ROREZIVI_OK)
      return refused(im->fi->name, why);
    im->has_alpha = 0;
    uint32_t* pixels = __imlib_AllocateData(im);
    if (!pixels) return refuse(im->fi->name, "no memory for the image", LOAD_OOM);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = &rgb[i * 3];
      pixels[i] = PIXEL_ARGB(0xFFu, uint32_t(p[0]), uint32_t(p[1]), uint32_t(p[2]));
    }
    if (im->lc) __imlib_LoadProgressRows(im, 0, im->h);
    return LOAD_SUCCESS;
  } catch (const std::bad_alloc&) {
    return refuse(im->fi->name, "no memory for the picture", LOAD_OOM);
  }
}

const char* const kFormats[] = {"zo"};

}  // namespace

extern "C" {
IMLIB_LOADER(kFormats, load, nullptr);
}
