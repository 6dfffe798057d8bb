// The way in without a window: loading through the openers' core, and painting through the
// routine that the window's paint handler calls.
#include "offscreen/offscreen.h"

#include "picture/open.h"
#include "picture/picture.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "render/drawlines.h"
#include "render/paint_state.h"
#include "shell/commands.h"
#include "shell/radez.h"
#include "shell/settings.h"

namespace offscreen {

Load load(std::span<const uint8_t> bytes, const char* name) {
  switch (load_bytes(bytes.data(), bytes.size(), name)) {
    case LoadResult::loaded: return Load::loaded;
    case LoadResult::invalid: return Load::invalid;
    case LoadResult::no_memory:
    case LoadResult::not_read: break;
  }
  return Load::unreadable;
}

Load load_file(int fd, uint64_t size, const char* name) {
  switch (::load_file(fd, size, name)) {
    case LoadResult::loaded: return Load::loaded;
    case LoadResult::invalid: return Load::invalid;
    case LoadResult::no_memory:
    case LoadResult::not_read: break;
  }
  return Load::unreadable;
}

void unload() { reset_picture(); }

void paint_again(const Targets& targets) {
  gdi::Brush erase;
  gdi::get_brush(class_background(), &erase);
  std::vector<gdi::Device*> devices;
  if (targets.framebuffer) {
    targets.framebuffer->fill(erase.colour);
    devices.push_back(targets.framebuffer);
  }
  for (gdi::Drawing* drawing : targets.drawings) {
    drawing->fill(erase.colour);
    devices.push_back(drawing);
  }
  devices.insert(devices.end(), targets.devices.begin(), targets.devices.end());
  HDC dc = gdi::create_dc(devices);
  paint_client(dc);
  gdi::release_dc(dc);
}

void set_view(const ViewOptions& o) {
  // There is no window: the handlers' repaint requests and menu marks go nowhere, and the
  // paints made here stand for the repaints.
  hWnd = 0;
  gdi::set_display_aspect(o.aspect_x, o.aspect_y);
  read_display_aspect();
  WndProc(0, WM_SIZE, 0, LPARAM((DWORD(o.height) << 16) | DWORD(o.width)));
  reset_picture_area();
  reset_settings();

  // The picture is first shown, then the key or menu item goes to the command handler.
  // The first paint is wanted only for the picture area it leaves, so it draws nowhere.
  if (o.preset) {
    // F11 after the picture was first shown with the start settings.
    paint_again(Targets{});
    do_command(0, IDM_PRESET);
  } else {
    t_lin = int16_t(o.t_lin);
    if (o.propor) do_command(0, IDM_PROPOR);
    if (o.invers) do_command(0, IDM_INVERS);
    if (o.raster) {
      paint_again(Targets{});
      do_command(0, IDM_RASTER);
    }
  }
}

Area painted_area() {
  // A paint without a picture stops before it makes a picture area.
  if (FileSize == 0 || f_ymax == 0) return Area{};
  return Area{x0, y0, int(dx), int(dy)};
}

Area paint(const ViewOptions& o, const Targets& targets) {
  set_view(o);
  paint_again(targets);
  return painted_area();
}

}  // namespace offscreen
