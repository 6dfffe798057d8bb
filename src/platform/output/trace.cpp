// The tracing device: one line of text for every drawing call, in call order.
#include "platform/output/trace.h"

#include <algorithm>
#include <cstdio>

namespace gdi {
namespace {

// Colours print as six lower-case hex digits, red first.
void append(std::string& text, const char* format, auto... values) {
  char line[96];
  int n = std::snprintf(line, sizeof line, format, values...);
  if (n > 0) text.append(line, size_t(std::min<int>(n, int(sizeof line) - 1)));
}

int hex_rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace

void TraceDevice::select_pen(const Pen& pen) {
  append(text_, "P %d %06x\n", pen.width, hex_rgb(pen.colour));
}

void TraceDevice::select_brush(const Brush& brush) {
  append(text_, "B %06x\n", hex_rgb(brush.colour));
}

void TraceDevice::rectangle(int left, int top, int right, int bottom, const Pen&, const Brush&) {
  append(text_, "R %d %d %d %d\n", left, top, right, bottom);
}

void TraceDevice::move_to(int x, int y) { append(text_, "M %d %d\n", x, y); }

void TraceDevice::line_to(int, int, int x1, int y1, const Pen&) {
  append(text_, "L %d %d\n", x1, y1);
}

void TraceDevice::set_pixel(int x, int y, COLORREF colour) {
  append(text_, "S %d %d %06x\n", x, y, hex_rgb(colour));
}

}  // namespace gdi
