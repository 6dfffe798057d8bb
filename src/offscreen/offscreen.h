// The program without a window: load a picture's bytes through the openers' own checks,
// set the view through the program's own routines, and paint through the routine that the
// window's paint handler calls. Every front end, test, benchmark and fuzz target that loads
// or paints a picture comes in here.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/drawing.h"

namespace offscreen {

enum class Load { loaded, invalid, unreadable };

// Loads the bytes as the picture (replacing any picture loaded before) as an opener does,
// without its boxes. invalid: zo_fault and zo_fault_text() say why; unreadable: no block
// of that size could be had. Whatever fails leaves no picture loaded. `name`, when given,
// becomes the record's name of the file.
Load load(std::span<const uint8_t> bytes, const char* name = nullptr);
// The same for the open regular file `fd` of `size` bytes, read straight into its block
// rather than through a copy; unreadable also when it cannot be read whole (read it another
// way, then, and load()).
Load load_file(int fd, uint64_t size, const char* name = nullptr);
// Frees the loaded picture, if any.
void unload();

// What validation says of some bytes.
struct Verdict {
  bool valid = false;
  ZoFault fault = ZoFault::none;
  uint32_t offset = 0;   // where the fault is
  uint32_t command = 0;  // where the command of a stream fault begins
  int32_t value = 0;
  std::string text;           // the one-line description; empty when valid
  uint32_t stream_start = 0;  // first byte of the command stream, when the header is sound
  int32_t commands = 0;       // commands of a valid file
};

// Loads the bytes as load() does and gives validation's verdict on them; no picture is
// loaded afterwards, whatever was loaded before. Throws std::bad_alloc when no block of
// their size can be had.
Verdict check(std::span<const uint8_t> bytes);
// The same for the open regular file `fd` of `size` bytes, read once, straight into the
// picture's block as load_file() reads it, and judged there: the verdict goes to `verdict`,
// and `bytes` then shows the file's bytes in that block, valid or not, until unload() or the
// next load (a valid file stays loaded as the picture). unreadable as load_file() says it,
// with nothing held then.
Load check_file(int fd, uint64_t size, Verdict& verdict, std::span<const uint8_t>& bytes);

struct ViewOptions {
  int width = 640, height = 480;   // the client area
  int aspect_x = 1, aspect_y = 1;  // the display's ASPECTX : ASPECTY
  int propor = 0, invers = 0, t_lin = 1;
  bool raster = false;  // the user chose the raster-font item with the picture shown
  bool preset = false;  // F11 pressed once after the picture was first shown
};

// Where a paint goes. The framebuffer and the vector drawings (SVG, PDF) are the client
// area: each is erased first, as BeginPaint does. The other devices (a gdi::TraceDevice,
// say) get only the drawing calls of the paint handler.
struct Targets {
  gdi::Framebuffer* framebuffer = nullptr;
  std::vector<gdi::Drawing*> drawings;
  std::vector<gdi::Device*> devices;
};

// Where the last paint put the picture area within the client area, in pixels: its
// top-left corner and its extent. All 0 when no picture was painted.
struct Area {
  int left = 0, top = 0, width = 0, height = 0;
};

// Puts the window state and the view settings to their start values and then to the
// options (client size, display aspect, settings, raster item, preset), makes the paints
// that the options call for, and gives the last one to the targets, their surfaces erased
// with the window class's brush. Gives the picture area of that last paint.
Area paint(const ViewOptions& options, const Targets& targets);

// One paint of the view as it stands, as the paint handler makes it.
void paint_again(const Targets& targets);

// What paint() does before its last paint: the window state and the view settings put to
// the options, and the paints that they call for made, drawing nowhere.
void set_view(const ViewOptions& options);
// The picture area of the latest paint; all 0 when no picture was painted.
Area painted_area();

}  // namespace offscreen
