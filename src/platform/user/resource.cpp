// The registered resources: the program hands its tables over once at start.
#include "platform/user/resource.h"

#include <cstring>
#include <utility>

namespace win {
namespace {

// Never destroyed, so that a back end's destructor at exit still finds them.
res::Resources& registered() {
  static auto* r = new res::Resources;
  return *r;
}

}  // namespace

const res::Resources& resources() { return registered(); }

}  // namespace win

// Only the spans are copied, so the program's tables must stay in place as long as they are used.
void res::register_resources(const Resources& r) { win::registered() = r; }

COLORREF res::icon_colour(const Icon& icon, int x, int y) {
  const char* row = y >= 0 && y < int(icon.rows.size()) ? icon.rows[size_t(y)] : nullptr;
  // The length is checked per row, as a row may be shorter than the icon's width.
  if (!row || x < 0 || int(std::strlen(row)) <= x) return icon.palette[0];
  const char c = row[x];
  const int index = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
  return icon.palette[index];
}

std::vector<bool> res::icon_background(const Icon& icon) {
  const int w = icon.width, h = icon.height;
  std::vector<bool> background(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0), false);
  if (w <= 0 || h <= 0) return background;
  const COLORREF corner = icon_colour(icon, 0, 0);
  std::vector<std::pair<int, int>> todo;
  // The fill starts from every edge cell, so background areas that touch different edges are all
  // found. In a 3x3 icon whose centre has the corner's colour but whose other inner neighbours
  // differ, the centre stays false.
  for (int x = 0; x < w; ++x) todo.insert(todo.end(), {{x, 0}, {x, h - 1}});
  for (int y = 0; y < h; ++y) todo.insert(todo.end(), {{0, y}, {w - 1, y}});
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    const size_t at = size_t(y) * size_t(w) + size_t(x);
    // Colours are compared, not digits, so two palette entries of equal colour both count. The
    // test for marked cells makes the fill end.
    if (background[at] || icon_colour(icon, x, y) != corner) continue;
    background[at] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return background;
}
