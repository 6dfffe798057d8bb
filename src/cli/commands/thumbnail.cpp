// rorezivi-cli thumbnail: what the desktop's thumbnail services call for a ZO picture.
#include "cli/commands/thumbnail.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_files.h"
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

int bad_usage(const char* what, const char* value) {
  if (value) std::fprintf(stderr, "rorezivi-cli thumbnail: %s: '%s'\n", what, value);
  else std::fprintf(stderr, "rorezivi-cli thumbnail: %s\n", what);
  std::fprintf(stderr, "Try 'rorezivi-cli thumbnail --help'.\n");
  return kExitUsage;
}

bool parse_size(const char* s, int* out) {
  const size_t n = std::strlen(s);
  if (n == 0 || n > 5) return false;
  int v = 0;
  for (const char* p = s; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
  }
  if (v < kThumbnailSmallest || v > kThumbnailLargest) return false;
  *out = v;
  return true;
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
  const char* names[2] = {nullptr, nullptr};
  int count = 0;
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    if (options && a[0] == '-' && a[1] != 0) {
      if (!std::strcmp(a, "--")) {
        options = false;
      } else if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
        usage(stdout);
        return kExitOk;
      } else if (!std::strcmp(a, "-s") || !std::strcmp(a, "--size")) {
        if (i + 1 >= argc) return bad_usage("-s needs a size", nullptr);
        if (!parse_size(argv[++i], &size)) return bad_usage("-s wants a size of 4..2048", argv[i]);
      } else {
        return bad_usage("unknown option", a);
      }
      continue;
    }
    if (count == 2) return bad_usage("one picture and one output only; extra", a);
    names[count++] = a;
  }
  if (count < 2) return bad_usage("give the picture file and the output OUT.png", nullptr);

  if (replaces_input(names[0], names[1])) {
    std::fprintf(stderr,
                 "rorezivi-cli thumbnail: %s is the picture itself; it is never overwritten\n",
                 names[1]);
    return kExitUsage;
  }
  std::string message;
  const int status = write_thumbnail(names[0], names[1], size, &message);
  if (status != kExitOk) std::fprintf(stderr, "rorezivi-cli thumbnail: %s\n", message.c_str());
  return status;
}
