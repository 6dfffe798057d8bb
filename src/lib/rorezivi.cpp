// The C interface of librorezivi (include/rorezivi.h): handles that hold a picture's bytes,
// its verdict and its description, painted through the offscreen door under one lock, since
// the program holds one picture in program-wide state.
#include "rorezivi.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "offscreen/export.h"
#include "offscreen/image.h"
#include "offscreen/limits.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/codepage.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/pdf/pdf.h"
#include "platform/output/png.h"
#include "platform/output/svg.h"
#include "zotext/zo_faults.h"

// A handle is filled once, in open_held, and the other calls take it as const. It has two forms: a
// valid one with info and the names filled, and an invalid one with kind, message, offset and
// command. The C calls hand out pointers into these strings, so those pointers last until
// rorezivi_close deletes the handle.
struct rorezivi_picture {
  uint64_t serial = 0;  // which handle's bytes the program holds (loaded_serial)
  std::vector<uint8_t> bytes;
  bool valid = false;
  std::string kind, message;  // the fault, when not valid
  uint32_t offset = 0, command = 0;
  // The description of a valid picture; the strings behind the info's pointers.
  rorezivi_info info{};
  // True for f_format 0. It decides whether rorezivi_describe gives out program and picture_name
  // or leaves them null; the _shown variants are given either way.
  bool named = false;
  std::string program, picture_name;
};

namespace {

// The lock around the one door: every load and paint of the program happens under it.
std::mutex door;
// The handle whose picture the program holds loaded, 0 for none; a paint of the same handle
// again needs no new load.
uint64_t loaded_serial = 0;
// Raised under the door before each use, so the first handle gets 1 and 0 stays free to mean none.
// A serial is compared rather than an address, because a new handle may be allocated where a
// closed one was.
uint64_t next_serial = 0;

// The longest file the record can describe: its length is an unsigned 32-bit value.
constexpr uint64_t kLongest = 0xFFFFFFFFu;

// Returns the status it was given, so that a caller can report and leave in one statement. The
// caller may pass no error record. A text too long for the message field is cut, keeping room for
// the terminator.
rorezivi_status fail(rorezivi_error* error, rorezivi_status status, const std::string& text) {
  if (error) {
    error->status = status;
    const size_t n = std::min(text.size(), sizeof error->message - 1);
    std::memcpy(error->message, text.data(), n);
    error->message[n] = '\0';
  }
  return status;
}

// The empty text copies nothing and puts the terminator first, so a record reused from an earlier
// failure doesn't keep its old message.
rorezivi_status succeed(rorezivi_error* error) { return fail(error, ROREZIVI_OK, {}); }

// Turns the caller's bounds into the inner ones, where no record at all means no bounds. For bytes
// 0, commands -5, side 2000 and paint_ms -1 the result is UINT64_MAX, INT32_MAX, 2000 and 0:
// negative values count as none too.
offscreen::Limits limits_of(const rorezivi_limits* l) {
  // A bound of 0 is none: the largest value of its kind stands for it.
  offscreen::Limits out{UINT64_MAX, INT32_MAX, INT32_MAX, 0};
  if (l == nullptr) return out;
  if (l->bytes) out.bytes = l->bytes;
  if (l->commands > 0) out.commands = l->commands;
  if (l->side > 0) out.side = l->side;
  out.paint_ms = std::max(0, l->paint_ms);
  return out;
}

// Describes the picture the program has just loaded, as info --json does.
void describe_loaded(rorezivi_picture* p) {
  p->named = f_format == 0;
  // The names are converted and copied now, since the program-wide values belong to whichever
  // picture is loaded and the next load replaces them.
  p->program = cp::cp1251_to_utf8(f_program);
  p->picture_name = cp::cp1251_to_utf8(f_name_r);
  rorezivi_info& i = p->info;
  i.file_length = FileSize;
  i.format = p->named ? "new" : "old";
  i.screen_height = f_ymax;
  i.charset = f_nsym;
  i.colours = f_num_color;
  i.commands = f_numcom;
  // The distance in bytes from the start of the loaded file to its first command, so it can be
  // taken only while the buffer is loaded.
  i.stream_offset = uint32_t(Buffer_firstcmd - Buffer);
}

// Makes the handle's picture the program's; the door is held. False only when memory ran out
// (the bytes were valid when the handle was opened).
bool hold(const rorezivi_picture* p) {
  if (loaded_serial == p->serial) return true;
  // Cleared before the load: if that fails, no handle may still be taken for the one the program
  // holds, or its next paint would skip the load it needs.
  loaded_serial = 0;
  if (offscreen::load(p->bytes) != offscreen::Load::loaded) {
    offscreen::unload();
    return false;
  }
  loaded_serial = p->serial;
  return true;
}

// Loads the bytes once to learn their verdict and makes the handle. An invalid picture is still a
// success here: the caller gets a handle that carries the fault, for rorezivi_check to report.
// Beyond the limits or out of memory there is no handle, and the unique_ptr frees the half-made
// one.
rorezivi_status open_held(std::vector<uint8_t> bytes, const offscreen::Limits& limits,
                          rorezivi_picture** out, rorezivi_error* error) {
  auto p = std::make_unique<rorezivi_picture>();
  p->bytes = std::move(bytes);
  // Taken before the serial is drawn, as next_serial is shared by all threads just as the loaded
  // picture is.
  const std::lock_guard<std::mutex> lock(door);
  p->serial = ++next_serial;
  loaded_serial = 0;
  offscreen::unload();
  switch (offscreen::load(p->bytes)) {
    case offscreen::Load::loaded:
      p->valid = true;
      describe_loaded(p.get());
      // The number of commands is known only after the load, so this bound can't be checked
      // earlier. The callers have already checked the length in bytes, which is why the text
      // speaks of commands.
      if (offscreen::bound_of_picture(p->bytes.size(), f_numcom, limits) !=
          offscreen::Bound::within) {
        offscreen::unload();
        return fail(
            error, ROREZIVI_BEYOND_LIMITS,
            offscreen::bound_text(offscreen::Bound::commands, limits, uint64_t(p->info.commands)));
      }
      // The picture stays loaded, so a first paint of this handle finds it in hold and needs no
      // second load.
      loaded_serial = p->serial;
      break;
    // The fault is kept in program-wide variables, so it is copied into the handle while the door
    // is held and before the unload.
    case offscreen::Load::invalid:
      p->kind = zo_fault_kind(zo_fault).name;
      p->message = std::string("not a valid ZO picture: ") + zo_fault_text();
      p->offset = zo_fault_offset;
      p->command = zo_fault_command;
      offscreen::unload();
      break;
    case offscreen::Load::unreadable:
      offscreen::unload();
      return fail(error, ROREZIVI_NO_MEMORY, "no memory for the picture");
  }
  *out = p.release();
  return succeed(error);
}

// The view and export options of a request, checked as rorezivi-cli checks its own.
rorezivi_status read_options(const rorezivi_options* o, offscreen::ViewOptions* view,
                             offscreen::ExportOptions* image, rorezivi_error* error) {
  *view = offscreen::ViewOptions{};
  *image = offscreen::ExportOptions{};
  // No options means the defaults just stored in view and image, which is why they are reset
  // before this test.
  if (o == nullptr) return ROREZIVI_OK;
  auto refuse = [&](const std::string& what) { return fail(error, ROREZIVI_BAD_ARGUMENT, what); };
  auto in = [](int v, int low, int high) { return v >= low && v <= high; };
  const int side = offscreen::kLargestExportSide;
  // A 0 passes the range and stands for a size not given. The tests below rely on that when they
  // ask which sizes were set.
  if (!in(o->width, 0, side) || !in(o->height, 0, side))
    return refuse("the image's width and height are 1.." + std::to_string(side) + " pixels");
  // Both sides or neither: 640 x 0 is refused, while 0 x 0 passes and leaves the view's default
  // size in place.
  if ((o->window_width == 0) != (o->window_height == 0) || !in(o->window_width, 0, side) ||
      !in(o->window_height, 0, side))
    return refuse("the window's width and height are both 1.." + std::to_string(side));
  if (o->window_width && (o->width || o->height))
    return refuse("the window's size and the image's size do not go together");
  // The same rule of both or neither as for the window; 32767 is the largest signed 16-bit value.
  if ((o->aspect_x == 0) != (o->aspect_y == 0) || !in(o->aspect_x, 0, 32767) ||
      !in(o->aspect_y, 0, 32767))
    return refuse("the aspect is X:Y, each 1..32767");
  if (!in(o->line_width, 0, 200)) return refuse("the line width is 1..200");
  if (o->fit_in_box && (o->width == 0 || o->height == 0))
    return refuse("a box to fit in needs a width and a height");
  // From here on the values are known to be in range. Those that are 0 are skipped, so the
  // defaults of the view survive.
  if (o->window_width) {
    view->width = o->window_width;
    view->height = o->window_height;
  }
  if (o->aspect_x) {
    view->aspect_x = o->aspect_x;
    view->aspect_y = o->aspect_y;
  }
  if (o->line_width) view->t_lin = o->line_width;
  // A C caller may pass any non-zero number for yes; the view gets exactly 0 or 1.
  view->propor = o->proportional ? 1 : 0;
  view->invers = o->inverse ? 1 : 0;
  view->raster = o->raster != 0;
  view->preset = o->preset != 0;
  image->width = o->width;
  image->height = o->height;
  image->fit_in_box = o->fit_in_box != 0;
  switch (o->background) {
    case ROREZIVI_BACKGROUND_AS_PAINTED: break;
    case ROREZIVI_BACKGROUND_NONE: image->background = offscreen::Background::none; break;
    case ROREZIVI_BACKGROUND_COLOUR:
      // The colour is one number with red on top, taken apart here for RGB: 0x3366CC gives 51, 102
      // and 204. Anything above 24 bits is refused rather than masked off.
      if (o->colour > 0xFFFFFFu) return refuse("the background colour is 0xRRGGBB");
      image->background = offscreen::Background::colour;
      image->colour =
          RGB(int((o->colour >> 16) & 0xFF), int((o->colour >> 8) & 0xFF), int(o->colour & 0xFF));
      break;
    default: return refuse("no such background");
  }
  return ROREZIVI_OK;
}

// A request read and planned: what every paint starts from.
struct Request {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;
  // Holds two sizes: client_width x client_height is the area painted on, width x height the image
  // that is left after the paint.
  offscreen::ExportPlan plan;
  offscreen::Limits limits;
};

// Checks a request before anything is painted, and the callers run it before they take the door.
// The order matters: the plan needs options already checked, and the largest side can be compared
// only with the planned size, which may differ from the size asked for.
rorezivi_status plan_request(const rorezivi_picture* p, const rorezivi_options* o,
                             const rorezivi_limits* l, Request* r, rorezivi_error* error) {
  if (p == nullptr) return fail(error, ROREZIVI_BAD_ARGUMENT, "no picture");
  // An invalid handle answers each request with the message stored when it was opened.
  if (!p->valid) return fail(error, ROREZIVI_INVALID, p->message);
  const rorezivi_status read = read_options(o, &r->view, &r->image, error);
  if (read != ROREZIVI_OK) return read;
  r->limits = limits_of(l);
  // The deadline travels with the image options, because paint_export gets those and not the
  // limits.
  r->image.paint_ms = r->limits.paint_ms;
  std::string why;
  if (!offscreen::plan_export(r->view, r->image, &r->plan, &why))
    return fail(error, ROREZIVI_BAD_ARGUMENT, why);
  // The side bound holds for both directions, so testing the longer one is enough: 3000 x 2000
  // against a side of 2500 fails on 3000.
  const int longest = std::max(r->plan.width, r->plan.height);
  if (longest > r->limits.side)
    return fail(error, ROREZIVI_BEYOND_LIMITS,
                "an image of " + std::to_string(r->plan.width) + " x " +
                    std::to_string(r->plan.height) + " pixels is larger than the largest side, " +
                    std::to_string(r->limits.side));
  return ROREZIVI_OK;
}

// Paints the held picture as the request says into the targets; the door is held.
rorezivi_status paint(const rorezivi_picture* p, const Request& r,
                      const offscreen::Targets& targets, offscreen::Exported* painted,
                      rorezivi_error* error) {
  if (!hold(p)) return fail(error, ROREZIVI_NO_MEMORY, "no memory for the picture");
  *painted = offscreen::paint_export(r.view, r.image, r.plan, targets);
  // A paint stopped by the deadline is reported as an error, so the callers return before they
  // copy or write a partial picture.
  if (painted->expired)
    return fail(error, ROREZIVI_BEYOND_LIMITS,
                offscreen::bound_text(offscreen::Bound::deadline, r.limits));
  return ROREZIVI_OK;
}

rorezivi_status no_memory(rorezivi_error* error) {
  return fail(error, ROREZIVI_NO_MEMORY, std::strerror(ENOMEM));
}

// The bounds of the loaders' image: their paint always runs against a deadline, and none
// given is the longest one.
offscreen::Limits image_limits_of(const rorezivi_limits* limits) {
  offscreen::Limits l = limits_of(limits);
  // INT32_MAX milliseconds is nearly 25 days, so in practice it is no bound.
  if (l.paint_ms == 0) l.paint_ms = INT32_MAX;
  return l;
}

// The image of the loaders and the thumbnailer for a request of width x height, painted from
// the handle's bytes and unloaded again, so that no handle's picture stays held.
rorezivi_status paint_image(const rorezivi_picture* p, int width, int height,
                            const rorezivi_limits* limits, offscreen::Image* image,
                            rorezivi_error* error) {
  if (p == nullptr) return fail(error, ROREZIVI_BAD_ARGUMENT, "no picture");
  if (!p->valid) return fail(error, ROREZIVI_INVALID, p->message);
  const offscreen::Limits l = image_limits_of(limits);
  // The fitted size is worked out in copies. The original request goes to picture_image, and the
  // image it makes is compared with w and h at the end.
  int w = width, h = height;
  if (!offscreen::image_size(&w, &h, l))
    return fail(
        error, ROREZIVI_BAD_ARGUMENT,
        "no image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  std::string why;
  offscreen::ImageResult result;
  {
    // The lock covers only the load and paint. The image and the text of the fault belong to this
    // call, so they are read after the door is released.
    const std::lock_guard<std::mutex> lock(door);
    // The paint below replaces whatever picture was loaded, so the handle that was held must load
    // its bytes again at its next paint.
    loaded_serial = 0;
    result = offscreen::picture_image(p->bytes, width, height, l, image, &why);
  }
  switch (result) {
    case offscreen::ImageResult::painted: break;
    case offscreen::ImageResult::invalid: return fail(error, ROREZIVI_INVALID, why);
    case offscreen::ImageResult::beyond_limits: return fail(error, ROREZIVI_BEYOND_LIMITS, why);
    case offscreen::ImageResult::unreadable: return fail(error, ROREZIVI_NO_MEMORY, why);
  }
  // rorezivi_render_image has checked the caller's buffer against w x h; an image of another size
  // could run past its end when copied.
  if (image->width != w || image->height != h)
    return fail(error, ROREZIVI_NO_MEMORY, "the paint made no image of the fitted size");
  return ROREZIVI_OK;
}

}  // namespace

extern "C" {

const char* rorezivi_version(void) { return RZ_VERSION; }
int rorezivi_version_major(void) { return ROREZIVI_VERSION_MAJOR; }
int rorezivi_version_minor(void) { return ROREZIVI_VERSION_MINOR; }

rorezivi_limits rorezivi_image_limits(void) {
  const offscreen::Limits& l = offscreen::kImageLimits;
  // The values are given by position, so their order must follow the members of rorezivi_limits.
  return rorezivi_limits{l.bytes, l.commands, l.side, l.paint_ms};
}

// Looks at the start of the data only. A 1 says it is worth opening, not that the picture is
// valid; that takes a load.
int rorezivi_is_zo(const void* start, size_t size) {
  if (start == nullptr) return 0;
  return offscreen::has_zo_magic({static_cast<const uint8_t*>(start), size}) ? 1 : 0;
}

rorezivi_status rorezivi_open_bytes(const void* bytes, size_t size, const rorezivi_limits* limits,
                                    rorezivi_picture** picture, rorezivi_error* error) {
  // Null bytes are accepted with a size of 0, and then go through the load as an empty file.
  if (picture == nullptr || (bytes == nullptr && size != 0))
    return fail(error, ROREZIVI_BAD_ARGUMENT, "no bytes or no place for the picture");
  *picture = nullptr;
  const offscreen::Limits l = limits_of(limits);
  // Checked before the copy, so an oversized input costs no memory.
  if (size > l.bytes)
    return fail(error, ROREZIVI_BEYOND_LIMITS,
                offscreen::bound_text(offscreen::Bound::bytes, l, size));
  if (size > kLongest) return fail(error, ROREZIVI_BEYOND_LIMITS, "longer than a 32-bit length");
  // A C++ exception must not leave through the C interface, so running out of memory becomes a
  // status here and in the other calls that allocate.
  try {
    const auto* first = static_cast<const uint8_t*>(bytes);
    // The handle gets its own copy, so the caller may free or change the buffer as soon as the
    // call returns.
    return open_held(std::vector<uint8_t>(first, first + size), l, picture, error);
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
}

rorezivi_status rorezivi_open_file(const char* path, const rorezivi_limits* limits,
                                   rorezivi_picture** picture, rorezivi_error* error) {
  if (picture == nullptr || path == nullptr)
    return fail(error, ROREZIVI_BAD_ARGUMENT, "no file name or no place for the picture");
  *picture = nullptr;
  const offscreen::Limits l = limits_of(limits);
  // With no bound given, l.bytes is UINT64_MAX and the 32-bit length becomes the limit.
  const uint64_t most = std::min(l.bytes, kLongest);
  try {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file)
      return fail(error, ROREZIVI_UNREADABLE,
                  "cannot read " + std::string(path) + ": " + std::strerror(errno));
    // Read in pieces, so that a pipe reads as a file does; one byte past the bound is enough
    // to know that the file passes it.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
      const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
      bytes.insert(bytes.end(), chunk, chunk + n);
      // Tested after each piece, so an endless pipe is dropped at most one chunk past the bound.
      if (bytes.size() > most) {
        if (most == l.bytes)
          return fail(error, ROREZIVI_BEYOND_LIMITS,
                      offscreen::bound_text(offscreen::Bound::bytes, l));
        return fail(error, ROREZIVI_BEYOND_LIMITS, "longer than a 32-bit length");
      }
      // A short read means the end or an error, told apart below. A file of exactly 131072 bytes
      // takes three reads: 65536, 65536 and 0.
      if (n < sizeof chunk) break;
    }
    if (std::ferror(file.get()))
      return fail(error, ROREZIVI_UNREADABLE,
                  "cannot read " + std::string(path) + ": " + std::strerror(errno));
    return open_held(std::move(bytes), l, picture, error);
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
}

void rorezivi_close(rorezivi_picture* picture) {
  if (picture == nullptr) return;
  {
    const std::lock_guard<std::mutex> lock(door);
    // Only this handle's own picture is unloaded; one held for another handle stays ready for its
    // next paint.
    if (loaded_serial == picture->serial) {
      offscreen::unload();
      loaded_serial = 0;
    }
  }
  delete picture;
}

// The status tells only whether the question could be answered: an invalid picture also returns
// ROREZIVI_OK, with valid at 0. For a valid one, kind and message stay null.
rorezivi_status rorezivi_check(const rorezivi_picture* p, rorezivi_verdict* verdict) {
  if (p == nullptr || verdict == nullptr) return ROREZIVI_BAD_ARGUMENT;
  *verdict = rorezivi_verdict{};
  verdict->valid = p->valid ? 1 : 0;
  if (!p->valid) {
    verdict->kind = p->kind.c_str();
    verdict->offset = p->offset;
    verdict->command = p->command;
    verdict->message = p->message.c_str();
  }
  return ROREZIVI_OK;
}

rorezivi_status rorezivi_describe(const rorezivi_picture* p, rorezivi_info* info) {
  if (p == nullptr || info == nullptr) return ROREZIVI_BAD_ARGUMENT;
  if (!p->valid) return ROREZIVI_INVALID;
  *info = p->info;
  // The pointers are set in the caller's record at each call and point into the handle. A picture
  // that isn't named gets null here, so the caller can tell it from one with an empty name.
  info->program = p->named ? p->program.c_str() : nullptr;
  info->program_shown = p->program.c_str();
  info->picture_name = p->named ? p->picture_name.c_str() : nullptr;
  info->picture_name_shown = p->picture_name.c_str();
  return ROREZIVI_OK;
}

// Gives the size rorezivi_render will produce for the same request, so that the caller can
// allocate the buffer. Nothing is painted and the door isn't taken; on failure width and height
// are left as they were.
rorezivi_status rorezivi_image_size(const rorezivi_picture* p, const rorezivi_options* options,
                                    const rorezivi_limits* limits, int* width, int* height,
                                    rorezivi_error* error) {
  if (width == nullptr || height == nullptr)
    return fail(error, ROREZIVI_BAD_ARGUMENT, "no place for the size");
  Request r;
  const rorezivi_status planned = plan_request(p, options, limits, &r, error);
  if (planned != ROREZIVI_OK) return planned;
  *width = r.plan.width;
  *height = r.plan.height;
  return succeed(error);
}

rorezivi_status rorezivi_render(const rorezivi_picture* p, const rorezivi_options* options,
                                const rorezivi_limits* limits, int pixels, void* buffer,
                                size_t stride, size_t size, rorezivi_error* error) {
  if (pixels != ROREZIVI_RGB && pixels != ROREZIVI_RGBA)
    return fail(error, ROREZIVI_BAD_ARGUMENT, "pixels are ROREZIVI_RGB or ROREZIVI_RGBA");
  Request r;
  const rorezivi_status planned = plan_request(p, options, limits, &r, error);
  if (planned != ROREZIVI_OK) return planned;
  const size_t per_pixel = pixels == ROREZIVI_RGBA ? 4 : 3, width = size_t(r.plan.width);
  const size_t height = size_t(r.plan.height);
  // The last row needs no padding after it. For 100 x 50 pixels of RGB at a stride of 304, 304 *
  // 49 + 300 = 15196 bytes are enough, not 15200.
  if (buffer == nullptr || stride < width * per_pixel ||
      size < stride * (height - 1) + width * per_pixel)
    return fail(error, ROREZIVI_BAD_ARGUMENT,
                "the buffer holds no image of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels at that stride");
  try {
    const std::lock_guard<std::mutex> lock(door);
    // Made at the size of the client area, not of the image; the paint cuts it down to the planned
    // size.
    gdi::Framebuffer fb(r.plan.client_width, r.plan.client_height);
    offscreen::Exported painted;
    const rorezivi_status status = paint(p, r, offscreen::Targets{&fb, {}, {}}, &painted, error);
    if (status != ROREZIVI_OK) return status;
    // The plan is the image that the paint cuts out; a mismatch would read past its rows.
    if (fb.width() != r.plan.width || fb.height() != r.plan.height)
      return fail(error, ROREZIVI_NO_MEMORY, "the paint made no image of the planned size");
    const uint8_t clear[3] = {uint8_t(GetRValue(painted.background)),
                              uint8_t(GetGValue(painted.background)),
                              uint8_t(GetBValue(painted.background))};
    const std::span<const uint8_t> from = fb.pixels();
    auto* to = static_cast<uint8_t*>(buffer);
    for (size_t y = 0; y < height; ++y) {
      const uint8_t* in = from.data() + y * width * 3;
      uint8_t* row = to + y * stride;
      for (size_t x = 0; x < width; ++x, in += 3, row += per_pixel) {
        std::memcpy(row, in, 3);
        // A pixel is clear only when the paint asked for transparency and its colour is exactly
        // the background's. The picture's own strokes in that colour become clear as well.
        if (per_pixel == 4)
          row[3] = painted.transparent && std::memcmp(in, clear, 3) == 0 ? 0 : 255;
      }
    }
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
  return succeed(error);
}

// Width and height are both input and output: the request goes in and the fitted size comes back.
int rorezivi_image_fit(int* width, int* height, const rorezivi_limits* limits) {
  if (width == nullptr || height == nullptr) return 0;
  return offscreen::image_size(width, height, limits_of(limits)) ? 1 : 0;
}

rorezivi_status rorezivi_render_image(const rorezivi_picture* p, int width, int height,
                                      const rorezivi_limits* limits, void* buffer, size_t stride,
                                      size_t size, rorezivi_error* error) {
  int w = width, h = height;
  // The buffer is checked before the costly paint, but only when there is a size to check it
  // against. A missing or invalid picture or an impossible size falls through to paint_image,
  // which reports it.
  if (p != nullptr && p->valid && offscreen::image_size(&w, &h, image_limits_of(limits))) {
    const size_t row = size_t(w) * 3;
    if (buffer == nullptr || stride < row || size < stride * (size_t(h) - 1) + row)
      return fail(error, ROREZIVI_BAD_ARGUMENT,
                  "the buffer holds no image of " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels at that stride");
  }
  try {
    offscreen::Image image;
    const rorezivi_status status = paint_image(p, width, height, limits, &image, error);
    if (status != ROREZIVI_OK) return status;
    const size_t row = size_t(image.width) * 3;
    auto* to = static_cast<uint8_t*>(buffer);
    // The image's rows lie back to back, while the caller's start a stride apart; bytes between
    // them are left untouched.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(to + size_t(y) * stride, image.rgb.data() + size_t(y) * row, row);
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
  return succeed(error);
}

rorezivi_status rorezivi_write_image(const rorezivi_picture* p, int width, int height,
                                     const rorezivi_limits* limits, const char* path,
                                     rorezivi_error* error) {
  if (path == nullptr) return fail(error, ROREZIVI_BAD_ARGUMENT, "no file name");
  try {
    offscreen::Image image;
    const rorezivi_status status = paint_image(p, width, height, limits, &image, error);
    if (status != ROREZIVI_OK) return status;
    // The writer takes a framebuffer, so the packed RGB bytes are moved over pixel by pixel. This
    // needs no lock, since the image is this call's own.
    gdi::Framebuffer area(image.width, image.height);
    const uint8_t* in = image.rgb.data();
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x, in += 3) area.set_pixel(x, y, RGB(in[0], in[1], in[2]));
    gdi::PngOptions png;
    png.title = image.name;
    png.software = image.program;
    std::string why;
    if (!gdi::write_png(area, png, path, &why)) return fail(error, ROREZIVI_UNWRITABLE, why);
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
  return succeed(error);
}

rorezivi_status rorezivi_write(const rorezivi_picture* p, const rorezivi_options* options,
                               const rorezivi_limits* limits, int format, const char* path,
                               rorezivi_error* error) {
  if (path == nullptr) return fail(error, ROREZIVI_BAD_ARGUMENT, "no file name");
  if (format != ROREZIVI_PNG && format != ROREZIVI_SVG && format != ROREZIVI_PDF)
    return fail(error, ROREZIVI_BAD_ARGUMENT, "the format is ROREZIVI_PNG, _SVG or _PDF");
  Request r;
  const rorezivi_status planned = plan_request(p, options, limits, &r, error);
  if (planned != ROREZIVI_OK) return planned;
  try {
    const std::lock_guard<std::mutex> lock(door);
    // Only the device of the chosen format is made. All three are declared out here because
    // targets keeps plain pointers to them, which must last through the paint and the writing.
    std::optional<gdi::Framebuffer> fb;
    std::optional<gdi::SvgDevice> svg;
    std::optional<gdi::PdfDevice> pdf;
    offscreen::Targets targets;
    const int w = r.plan.client_width, h = r.plan.client_height;
    if (format == ROREZIVI_PNG) targets.framebuffer = &fb.emplace(w, h);
    if (format == ROREZIVI_SVG) targets.drawings.push_back(&svg.emplace(w, h));
    if (format == ROREZIVI_PDF) targets.drawings.push_back(&pdf.emplace(w, h));
    offscreen::Exported painted;
    const rorezivi_status status = paint(p, r, targets, &painted, error);
    if (status != ROREZIVI_OK) return status;
    // These texts come from the loaded picture, not from the handle, so they must be read after
    // the paint has made it the held one and before the door is released.
    const offscreen::PictureTexts texts = offscreen::picture_texts();
    std::string why;
    bool written = false;
    // The device that was made picks the writer. The last branch may take pdf as present because
    // the format was checked at the start.
    if (fb) {
      gdi::PngOptions png;
      png.transparent = painted.transparent;
      png.transparent_colour = painted.background;
      png.title = texts.name;
      png.software = texts.program;
      written = gdi::write_png(*fb, png, path, &why);
    } else if (svg) {
      svg->set_text(texts.name, texts.program);
      written = gdi::write_svg(*svg, path, &why);
    } else {
      pdf->set_text(texts.name, texts.program);
      written = gdi::write_pdf(*pdf, path, &why);
    }
    if (!written) return fail(error, ROREZIVI_UNWRITABLE, why);
  } catch (const std::bad_alloc&) {
    return no_memory(error);
  }
  return succeed(error);
}

}  // extern "C"
