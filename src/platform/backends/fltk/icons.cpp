// Icon resources as images for windows and dialogs.
#include <FL/Fl_RGB_Image.H>

#include <vector>

#include "platform/backends/fltk/desktop_ui.h"

namespace win::desktop {

std::unique_ptr<Fl_RGB_Image> icon_image(const res::Icon* icon, bool clear_background) {
  if (!icon || icon->width <= 0 || icon->height <= 0) return nullptr;
  const int w = icon->width, h = icon->height, depth = clear_background ? 4 : 3;
  // On a grey dialog the background vanishes anyway; elsewhere it is left transparent.
  const std::vector<bool> background =
      clear_background ? res::icon_background(*icon) : std::vector<bool>(size_t(w) * h, false);
  // The image keeps a pointer to its pixels: it owns them.
  auto* data = new uchar[size_t(w) * size_t(h) * size_t(depth)]();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      if (background[at]) continue;  // all four bytes stay zero: transparent
      COLORREF colour = res::icon_colour(*icon, x, y);
      uchar* p = &data[at * size_t(depth)];
      p[0] = uchar(GetRValue(colour));
      p[1] = uchar(GetGValue(colour));
      p[2] = uchar(GetBValue(colour));
      if (depth == 4) p[3] = 255;
    }
  auto image = std::make_unique<Fl_RGB_Image>(data, w, h, depth);
  image->alloc_array = 1;
  return image;
}

}  // namespace win::desktop
