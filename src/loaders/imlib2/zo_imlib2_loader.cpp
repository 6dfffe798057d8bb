// The image loader for imlib2: the viewers over imlib2 (feh, nsxiv, sxiv) open ZO pictures
// through it. imlib2 maps the file and asks first for the size alone, then for the pixels;
// the file is judged before either is given, and painted through the offscreen door at the
// natural size, imlib2 having no size to ask for.
// imlib2's loader header is C, without a linkage block of its own.
extern "C" {
#include <Imlib2_Loader.h>
}

#include <cstdint>
#include <cstdio>
#include <new>
#include <span>
#include <string>

#include "offscreen/image.h"
#include "offscreen/limits.h"

namespace {

const offscreen::Limits& limits() { return offscreen::kImageLimits; }

// imlib2 gives the caller only the status, so the words go to standard error, as the
// Qt plugin's do.
int refuse(const char* name, const std::string& why, int status) {
  std::fprintf(stderr, "zo loader: %s: %s\n", name ? name : "picture", why.c_str());
  return status;
}

int status_of(offscreen::ImageResult result) {
  switch (result) {
    case offscreen::ImageResult::painted: return LOAD_SUCCESS;
    case offscreen::ImageResult::unreadable: return LOAD_OOM;
    case offscreen::ImageResult::invalid:
    case offscreen::ImageResult::beyond_limits: break;
  }
  return LOAD_BADIMAGE;
}

int load(ImlibImage* im, int load_data) {
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(im->fi->fdata),
                                       size_t(im->fi->fsize));
  // A file of another type is left to the other loaders, without a word.
  if (!offscreen::has_zo_magic(bytes.first(std::min<size_t>(bytes.size(), 5)))) return LOAD_FAIL;
  try {
    std::string why;
    if (!load_data) {
      const offscreen::ImageResult judged = offscreen::check_image(bytes, limits(), &why);
      if (judged != offscreen::ImageResult::painted)
        return refuse(im->fi->name, why, status_of(judged));
      im->w = offscreen::kNaturalWidth;
      im->h = offscreen::kNaturalHeight;
      return LOAD_SUCCESS;
    }
    offscreen::Image image;
    const offscreen::ImageResult painted = offscreen::picture_image(
        bytes, offscreen::kNaturalWidth, offscreen::kNaturalHeight, limits(), &image, &why);
    if (painted != offscreen::ImageResult::painted)
      return refuse(im->fi->name, why, status_of(painted));
    im->w = image.width;
    im->h = image.height;
    im->has_alpha = 0;
    uint32_t* pixels = __imlib_AllocateData(im);
    if (!pixels) return refuse(im->fi->name, "no memory for the image", LOAD_OOM);
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = &image.rgb[i * 3];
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
