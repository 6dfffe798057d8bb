// The bounds on a picture painted for another program, and the words for each.
#include "offscreen/limits.h"

#include <algorithm>

namespace offscreen {

Bound bound_of_picture(uint64_t bytes, int32_t commands, const Limits& limits) {
  if (bytes > limits.bytes) return Bound::bytes;
  if (commands > limits.commands) return Bound::commands;
  return Bound::within;
}

bool fit_side(int* width, int* height, const Limits& limits) {
  if (*width <= 0 || *height <= 0) return false;
  const int64_t w = *width, h = *height, side = limits.side;
  if (w <= side && h <= side) return true;
  // The longer side becomes the limit, the other in proportion, rounded to nearest.
  if (w >= h) {
    *width = int(side);
    *height = int(std::max<int64_t>(1, (h * side + w / 2) / w));
  } else {
    *height = int(side);
    *width = int(std::max<int64_t>(1, (w * side + h / 2) / h));
  }
  return true;
}

std::string bound_text(Bound bound, const Limits& limits, uint64_t value) {
  const std::string seen = value ? " (" + std::to_string(value) + ")" : "";
  switch (bound) {
    case Bound::within: return "within the limits";
    case Bound::bytes: return "longer than " + std::to_string(limits.bytes) + " bytes" + seen;
    case Bound::commands:
      return "more than " + std::to_string(limits.commands) + " commands" + seen;
    case Bound::deadline:
      return "painting took longer than " + std::to_string(limits.paint_ms) + " ms";
  }
  return "beyond the limits";
}

}  // namespace offscreen
