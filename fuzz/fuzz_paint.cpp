// The whole way of a picture through the command-line tool: the file read as the tool reads
// it, validation, and the paint with view options taken from the input, into every device
// (framebuffer, trace, SVG drawing) and the PNG encoding in memory.
//
// Input: 7 bytes of view options, then the picture file.
//   0-1 client width, 2-3 client height (1..512 each), 4 aspect, 5 line width (1..200),
//   6 flags: 1 propor, 2 invers, 4 raster, 8 preset; the high four bits choose how much of
//     the file is read before it is first judged when it comes through a pipe.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cli/picture_file.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"
#include "platform/output/svg.h"
#include "platform/output/trace.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

constexpr size_t kOptionBytes = 7;

offscreen::ViewOptions view_from(const uint8_t* o) {
  // The pixel aspects of real displays, and any other pair the input asks for.
  static const int aspects[][2] = {{1, 1}, {5, 6}, {4, 3}, {3, 4}, {1, 2}, {2, 1}};
  offscreen::ViewOptions v;
  v.width = 1 + (o[0] | (o[1] << 8)) % 512;
  v.height = 1 + (o[2] | (o[3] << 8)) % 512;
  if (o[4] < 6 * 32) {
    v.aspect_x = aspects[o[4] / 32][0];
    v.aspect_y = aspects[o[4] / 32][1];
  } else {
    v.aspect_x = 1 + (o[4] & 7) * 4680;  // large ratios too, up to 32761:8
    v.aspect_y = 1 + (o[4] >> 3 & 7);
  }
  v.t_lin = 1 + o[5] % 200;
  v.propor = o[6] & 1;
  v.invers = (o[6] >> 1) & 1;
  v.raster = (o[6] & 4) != 0;
  v.preset = (o[6] & 8) != 0;
  return v;
}

// What loading the bytes all at once says of them.
std::string validate_alone(const uint8_t* data, size_t size) {
  const offscreen::Load got = offscreen::load(std::span<const uint8_t>(data, size));
  require(got != offscreen::Load::unreadable);
  std::string verdict = got == offscreen::Load::loaded ? "valid" : zo_fault_text();
  offscreen::unload();
  return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return 0;
  const offscreen::ViewOptions view = view_from(data);
  const uint8_t* picture = data + kOptionBytes;
  const size_t length = size - kOptionBytes;
  const std::string alone = validate_alone(picture, length);

  // Through a pipe on standard input, judged first on its first part: the verdict is the
  // very one of reading it all.
  if (length <= 60000) {
    const size_t first_part = 1 + size_t(data[6] >> 4) * 17;
    int ends[2];
    require(::pipe(ends) == 0);
    require(length == 0 || ::write(ends[1], picture, length) == ssize_t(length));
    ::close(ends[1]);
    const int saved = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    std::string piped;
    const offscreen::Load got = load_picture_file("-", piped, first_part);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    require(got != offscreen::Load::unreadable);
    require(got == offscreen::Load::loaded ? alone == "valid"
                                           : piped == "not a valid ZO picture: " + alone);
    offscreen::unload();
  }

  // The file as the tool reads it: by name, from a file in memory (read into its block).
  int fd = ::memfd_create("picture", MFD_CLOEXEC);
  require(fd >= 0);
  require(length == 0 || ::write(fd, picture, length) == ssize_t(length));
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  std::string message;
  const offscreen::Load status = load_picture_file(name.c_str(), message);
  ::close(fd);
  require(status != offscreen::Load::unreadable);
  if (status == offscreen::Load::invalid) {
    // Reading that stops early gives the very verdict of reading it all.
    require(message == "not a valid ZO picture: " + alone);
    require(Buffer == nullptr && FileSize == 0);
    return 0;
  }
  require(alone == "valid");
  require(message.empty());
  require(FileSize == length);

  gdi::Framebuffer fb(view.width, view.height);
  gdi::SvgDevice svg(view.width, view.height);
  gdi::TraceDevice calls;
  offscreen::Targets targets{&fb, {&svg}, {&calls}};
  offscreen::paint(view, targets);
  require(fb.width() == view.width && fb.height() == view.height);
  const std::string drawing = svg.document();
  require(drawing.find("</svg>") != std::string::npos);

  std::vector<uint8_t> png;
  std::string error;
  require(gdi::encode_png(fb, &png, &error));
  require(png.size() > 8 && std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) == 0);
  offscreen::unload();
  return 0;
}
