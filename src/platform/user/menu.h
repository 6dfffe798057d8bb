// Menus as the platform keeps them: a tree built from a menu resource, addressed by
// handle. Back ends read the tree to show it and hear of every change.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/user/resource.h"

// ---- menus -----------------------------------------------------------------------------------
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU GetMenu(HWND hwnd);
// Each addresses an item by its command identifier in any popup; no such item: nothing.
// Return the item's previous state, or -1 when there is no such item.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT id, UINT flags);

namespace win {

struct MenuItem {
  res::MenuKind kind = res::MenuKind::item;
  std::string text;  // code page 1251; "\t" separates the shortcut column
  int id = 0;
  UINT flags = 0;               // MF_CHECKED, MF_GRAYED, MF_DISABLED
  std::vector<MenuItem> items;  // a popup's items

  bool checked() const { return (flags & MF_CHECKED) != 0; }
  bool grayed() const { return (flags & MF_GRAYED) != 0; }
  bool disabled() const { return (flags & MF_DISABLED) != 0; }
};

// Builds a menu from its resource; returns 0 for a malformed resource.
HMENU create_menu(const res::Menu& resource);
void destroy_menu(HMENU menu);
// The menu bar's popups, or null for a handle that names no menu.
const std::vector<MenuItem>* menu_bar(HMENU menu);
// The item with that command identifier anywhere in the menu, or null.
const MenuItem* find_menu_item(HMENU menu, int id);

// Which menu a window shows; GetMenu answers from this.
void set_window_menu(HWND hwnd, HMENU menu);
void forget_window_menu(HWND hwnd);

// Called after every change of a menu's items or states (a back end redraws it).
void set_menu_change_hook(std::function<void(HMENU)> hook);

// Forgets every menu and window menu (the hook stays), for a clean start.
void reset_menus();

}  // namespace win
