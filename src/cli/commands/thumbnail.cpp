// rorezivi-cli thumbnail: what the desktop's thumbnail services call for a ZO picture.
#include "cli/commands/thumbnail.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_guard.h"
#include "cli/picture_file.h"
#include "offscreen/image.h"
#include "offscreen/limits.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"

namespace {

void usage(FILE* out) {
  std::fprintf(
      out,
      "usage: rorezivi-cli thumbnail [-s SIZE] FILE OUT.png\n"
      "\n"
      "Writes a thumbnail of the ZO picture FILE (\"-\" for standard input) to OUT.png:\n"
      "the picture fitted into SIZE x SIZE pixels keeping its shape, as the viewer paints\n"
      "it in proportional mode, without the window's grey margins (SIZE x 3/4 SIZE for\n"
      "square pixels). A file that is not a valid picture or cannot be read leaves no\n"
      "OUT.png.\n"
      "\n"
      "  -s, --size SIZE  the largest side in pixels, %d..%d (default %d)\n"
      "  -h, --help       show this help\n"
      "\n"
      "exit status: 0 written, 1 not a valid ZO picture, 2 bad arguments, a file that\n"
      "cannot be read, or an output that cannot be written\n",
      kThumbnailSmallest, kThumbnailLargest, kThumbnailDefault);
}

}  // namespace

int write_thumbnail(const char* in, const char* out, int size, std::string* message) {
  const offscreen::Limits& limits = offscreen::kImageLimits;
  std::vector<uint8_t> bytes;
  bool longer = false;
  std::string why;
  if (!read_at_most(in, limits.bytes, bytes, &longer, why)) {
    *message = std::string(in) + ": cannot read: " + why;
    return kExitUsage;
  }
  if (longer) {
    *message = std::string(in) +
               ": not thumbnailed: " + offscreen::bound_text(offscreen::Bound::bytes, limits);
    return kExitInvalid;
  }
  offscreen::Image image;
  switch (offscreen::picture_image(bytes, size, size, limits, &image, &why)) {
    case offscreen::ImageResult::painted: break;
    case offscreen::ImageResult::invalid:
      *message = std::string(in) + ": " + why;
      return kExitInvalid;
    case offscreen::ImageResult::beyond_limits:
      *message = std::string(in) + ": not thumbnailed: " + why;
      return kExitInvalid;
    case offscreen::ImageResult::unreadable:
      *message = std::string(in) + ": cannot read: " + why;
      return kExitUsage;
  }
  gdi::Framebuffer area(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      area.set_pixel(x, y, RGB(p[0], p[1], p[2]));
    }
  if (!gdi::write_png(area, out, &why)) {
    *message = why;  // names the file
    return kExitUsage;
  }
  return kExitOk;
}

int cli_thumbnail(int argc, char** argv) {
  int size = kThumbnailDefault;
  const Option options[] = {
      {"-s", "--size", opt::number(&size, kThumbnailSmallest, kThumbnailLargest, 5), "needs a size",
       "wants a size of 4..2048"},
  };
  std::vector<const char*> names;
  const int status = read_arguments({.name = "thumbnail",
                                     .options = options,
                                     .usage = usage,
                                     .voice = Voice::try_help,
                                     .fewest = 2,
                                     .most = 2,
                                     .none = "give the picture file and the output OUT.png",
                                     .extra = "one picture and one output only; extra"},
                                    argc, argv, names);
  if (status >= 0) return status;

  if (refuse_overwrite("thumbnail", names[0], names[1],
                       "is the picture itself; it is never overwritten", Over::regular_file))
    return kExitUsage;
  std::string message;
  const int result = write_thumbnail(names[0], names[1], size, &message);
  if (result != kExitOk) complain("thumbnail", "%s", message.c_str());
  return result;
}
