// Pictures as images for other programs: bounded loading, the proportional paint under a
// deadline, and the picture area's pixels copied out.
#include "offscreen/image.h"

#include <algorithm>
#include <mutex>

#include "offscreen/deadline.h"
#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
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

}  // namespace

ImageResult picture_image(std::span<const uint8_t> bytes, int width, int height,
                          const Limits& limits, Image* out, std::string* why) {
  if (bytes.size() > limits.bytes)
    return refuse(why, bound_text(Bound::bytes, limits, bytes.size()));
  if (!fit_side(&width, &height, limits)) {
    *why = "no image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return ImageResult::unreadable;
  }
  const std::lock_guard<std::mutex> hold(image_lock);
  const Unloader unloader;
  switch (load(bytes)) {
    case Load::loaded: break;
    case Load::invalid:
      *why = std::string("not a valid ZO picture: ") + zo_fault_text();
      return ImageResult::invalid;
    case Load::unreadable: *why = "no memory for the picture"; return ImageResult::unreadable;
  }
  if (bound_of_picture(bytes.size(), f_numcom, limits) != Bound::within)
    return refuse(why, bound_text(Bound::commands, limits, uint64_t(f_numcom)));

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
