// The bounds on a picture painted for another program (a file manager's thumbnailer, an
// image loader inside a viewer): how much of a file is read, how many commands are painted,
// how large the image may be and how long the paint may take. The thumbnailer and both image
// loaders take theirs from here, so they refuse the same files.
#pragma once
#include <cstdint>
#include <string>

namespace offscreen {

struct Limits {
  uint64_t bytes = 0;    // the longest file read; a longer one is refused unread
  int32_t commands = 0;  // the most commands a picture may hold
  int side = 0;          // the largest side of an image, in pixels
  int paint_ms = 0;      // the paint's deadline; a paint past it gives no image
};

// For every image made for another program. The command limit is the one that the slowest
// picture meets at the largest side: every command a line across the whole picture, painted
// at 2048 x 1536, takes about a microsecond a command, so a picture of the most commands is
// painted in about half a second, a quarter of the deadline. Whatever a file within the
// limits holds, and whatever size a client asks for, it is painted: the thumbnailer and
// every loader show the same files. The deadline stays, for a machine so loaded that the
// paint runs four times slower.
inline constexpr Limits kImageLimits{16u << 20, 500'000, 2048, 2000};

// What a picture or a request ran into.
enum class Bound { within, bytes, commands, deadline };

// The first bound a file of `bytes` bytes holding `commands` commands runs into.
Bound bound_of_picture(uint64_t bytes, int32_t commands, const Limits& limits);

// Fits a requested width x height within the largest side, keeping its shape (each side at
// least 1). Gives false, leaving them as they are, when either is not positive.
bool fit_side(int* width, int* height, const Limits& limits);

// The words for a bound reached, with the limit and, when known, the value that passed it:
// "longer than 16777216 bytes (20000000)", say.
std::string bound_text(Bound bound, const Limits& limits, uint64_t value = 0);

}  // namespace offscreen
