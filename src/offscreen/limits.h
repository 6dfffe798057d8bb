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

// For every image made for another program. A picture of the most commands, every one a line
// across the whole picture, would take about two and a half seconds at the largest side; the
// deadline cuts it off at two, and what is left of the command walk after it is cheap (a
// picture of the most characters walks in under a second), so no run passes three seconds,
// well inside the time file managers give a thumbnailer.
inline constexpr Limits kImageLimits{16u << 20, 2'000'000, 2048, 2000};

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
