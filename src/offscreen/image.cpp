// Pictures as images for other programs: bounded loading, the proportional paint under a
// deadline, and the picture area's pixels copied out.
#include "offscreen/image.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "offscreen/deadline.h"
#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/catalogue.h"
#include "platform/gdi/device.h"
#include "platform/gdi/framebuffer.h"
#include "render/drawlines.h"
#include "shell/radez.h"

namespace offscreen {
namespace {

// The one picture and the paint's state are the program's; one image at a time.
std::mutex image_lock;

// Frees the picture however the image ends.
struct Unloader {
  ~Unloader() { unload(); }
};

ImageResult refuse(std::string* why, const std::string& text) {
  *why = text;
  return ImageResult::beyond_limits;
}

// Loads the bytes as the picture, the image lock held, and judges them against the limits.
ImageResult load_within(std::span<const uint8_t> bytes, const Limits& limits, std::string* why) {
  if (bytes.size() > limits.bytes)
    return refuse(why, bound_text(Bound::bytes, limits, bytes.size()));
  switch (load(bytes)) {
    case Load::loaded: break;
    case Load::invalid:
      *why = std::string(catalogue::text("not a valid ZO picture: ")) + zo_fault_text();
      return ImageResult::invalid;
    case Load::unreadable:
      *why = catalogue::text("no memory for the picture");
      return ImageResult::unreadable;
  }
  if (bound_of_picture(bytes.size(), f_numcom, limits) != Bound::within)
    return refuse(why, bound_text(Bound::commands, limits, uint64_t(f_numcom)));
  return ImageResult::painted;
}

// The mean of every pixel of an image, as its one pixel.
void average_into_one(Image* image) {
  const size_t pixels = size_t(image->width) * size_t(image->height);
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i < pixels; ++i)
    for (size_t c = 0; c < 3; ++c) sum[c] += image->rgb[i * 3 + c];
  image->width = image->height = 1;
  image->rgb.resize(3);
  for (size_t c = 0; c < 3; ++c) image->rgb[c] = uint8_t((sum[c] + pixels / 2) / pixels);
}

}  // namespace

bool image_size(int* width, int* height, const Limits& limits) {
  int w = *width, h = *height;
  if (!fit_side(&w, &h, limits)) return false;
  // As fit_picture_area fits the picture area for square pixels: the whole width when three
  // quarters of it fit the height, else the whole height and four thirds of it across.
  int64_t area_width = w, area_height = int64_t(w) * 3 / 4;
  if (area_height > h) {
    area_height = h;
    area_width = int64_t(h) * 4 / 3;
  }
  *width = int(std::max<int64_t>(1, area_width));
  *height = int(std::max<int64_t>(1, area_height));
  return true;
}

ImageResult check_image(std::span<const uint8_t> bytes, const Limits& limits, std::string* why) {
  const std::lock_guard<std::mutex> hold(image_lock);
  const Unloader unloader;
  return load_within(bytes, limits, why);
}

ImageResult picture_image(std::span<const uint8_t> bytes, int width, int height,
                          const Limits& limits, Image* out, std::string* why) {
  if (bytes.size() > limits.bytes)
    return refuse(why, bound_text(Bound::bytes, limits, bytes.size()));
  if (!fit_side(&width, &height, limits)) {
    // In the chosen catalogue's language, as the tool tells it; English where none is chosen.
    char text[120];
    std::snprintf(text, sizeof text, catalogue::text("no image of %d x %d pixels"), width, height);
    *why = text;
    return ImageResult::unreadable;
  }
  // A client one pixel wide has a picture area of no rows: the picture is painted at 4 x 3
  // then, and its pixels averaged into the image's one.
  const bool one_pixel = width * 3 / 4 == 0;
  if (one_pixel) width = 4, height = 3;
  const std::lock_guard<std::mutex> hold(image_lock);
  const Unloader unloader;
  const ImageResult loaded = load_within(bytes, limits, why);
  if (loaded != ImageResult::painted) return loaded;

  ViewOptions view;
  view.width = width;
  view.height = height;
  view.propor = 1;
  gdi::Framebuffer client(width, height);
  gdi::Brush erase;
  gdi::get_brush(class_background(), &erase);
  client.fill(erase.colour);
  DeadlineDevice guard({&client}, limits.paint_ms);
  const Area used = paint(view, Targets{nullptr, {}, {&guard}});
  if (guard.expired()) return refuse(why, bound_text(Bound::deadline, limits));

  const int left = std::clamp(used.left, 0, width), top = std::clamp(used.top, 0, height);
  const int area_width = std::clamp(used.width, 0, width - left);
  const int area_height = std::clamp(used.height, 0, height - top);
  const PictureTexts texts = picture_texts();
  out->name = texts.name;
  out->program = texts.program;
  out->width = area_width;
  out->height = area_height;
  out->rgb.resize(size_t(area_width) * size_t(area_height) * 3);
  const std::span<const uint8_t> pixels = client.pixels();
  for (int y = 0; y < area_height; ++y) {
    const size_t from = (size_t(top + y) * size_t(width) + size_t(left)) * 3;
    std::copy_n(pixels.begin() + ptrdiff_t(from), size_t(area_width) * 3,
                out->rgb.begin() + ptrdiff_t(size_t(y) * size_t(area_width) * 3));
  }
  if (one_pixel) average_into_one(out);
  return ImageResult::painted;
}

bool has_zo_magic(std::span<const uint8_t> start) {
  // The height word low byte first, then the character-set byte, at `at`.
  const auto header_at = [&](size_t at) {
    if (start.size() < at + 3) return false;
    const int height = start[at] | (start[at + 1] << 8);
    return (height == 199 || height == 349 || height == 479) && start[at + 2] <= 3;
  };
  if (header_at(0)) return true;
  return start.size() >= 2 && start[0] == 0 && start[1] == 0 && header_at(2);
}

}  // namespace offscreen
