// The program's resources as the window services find them: menus, accelerator tables,
// dialog templates and icons, registered as data at start.
#pragma once
#include <span>
#include <vector>

#include "platform/user/message_loop.h"

// ---- resources, as data ------------------------------------------------------------------------
// The program's resources are tables of these; the program registers them at start and the
// services find them by name or number. All texts are code page 1251.
namespace res {

enum class MenuKind { popup, item, separator };
// One line of a menu: depth 0 is the menu bar, depth 1 a popup's items, and so on;
// a popup's items follow it with depth one greater.
struct MenuLine {
  int depth;
  MenuKind kind;
  const char* text;
  int id;      // command identifier of an item
  UINT flags;  // MF_CHECKED, MF_GRAYED | MF_DISABLED at start
};
struct Menu {
  const char* name;
  std::span<const MenuLine> lines;
};

struct Accelerators {
  const char* name;
  std::span<const ACCEL> entries;
};

struct DialogControl {
  const char* class_name;  // "BUTTON", "EDIT" or "STATIC"
  const char* text;        // for an SS_ICON static, the icon's name
  int id;                  // -1: none
  DWORD style;
  int x, y, cx, cy;  // dialog units
};
struct Dialog {
  int id;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  const char* caption;
  const char* font;
  int point_size;
  std::span<const DialogControl> controls;
};

// An icon: rows of characters '0'..'9', 'a'..'f', each a colour of the palette.
struct Icon {
  const char* name;
  int width, height;
  COLORREF palette[16];
  std::span<const char* const> rows;
};

struct Resources {
  std::span<const Menu> menus;
  std::span<const Accelerators> accelerators;
  std::span<const Dialog> dialogs;
  std::span<const Icon> icons;
};

void register_resources(const Resources& r);

// The colour of an icon's cell (x, y): its palette entry by the cell's hex digit; the first
// entry for a cell its row does not reach.
COLORREF icon_colour(const Icon& icon, int x, int y);
// The icon's background, row by row: the cells of the corner's colour that reach the edge
// through cells of that colour. The program shows the icon on grey dialogs, where they
// vanish; a desktop's title bar, menu or panel leaves them transparent instead, so that the
// drawing does not stand on a grey square.
std::vector<bool> icon_background(const Icon& icon);

}  // namespace res

namespace win {
// What the program registered; empty tables before.
const res::Resources& resources();
}  // namespace win
