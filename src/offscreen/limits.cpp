// The bounds on a picture painted for another program, and the words for each.
#include "offscreen/limits.h"

#include <algorithm>
#include <cstdio>

#include "platform/catalogue.h"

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

// In the chosen catalogue's language, as the tool tells it; English where none is chosen.
std::string bound_text(Bound bound, const Limits& limits, uint64_t value) {
  const std::string seen = value ? " (" + std::to_string(value) + ")" : "";
  char text[160];
  switch (bound) {
    case Bound::within: return catalogue::text("within the limits");
    case Bound::bytes:
      std::snprintf(text, sizeof text, catalogue::text("longer than %llu bytes"),
                    static_cast<unsigned long long>(limits.bytes));
      return text + seen;
    case Bound::commands:
      std::snprintf(text, sizeof text, catalogue::text("more than %d commands"),
                    int(limits.commands));
      return text + seen;
    case Bound::deadline:
      std::snprintf(text, sizeof text, catalogue::text("painting took longer than %d ms"),
                    limits.paint_ms);
      return text;
  }
  return catalogue::text("beyond the limits");
}

}  // namespace offscreen
