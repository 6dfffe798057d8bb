// Menus: trees of items built from menu resources, changed by command identifier.
#include "platform/user/menu.h"

#include <map>
#include <memory>

#include "platform/catalogue.h"

namespace win {
namespace {

// Keeps menus as trees of items in one table, with the menu each window shows. create_menu builds
// a tree from the flat lines of a resource and files it under a new handle. The calls that check,
// enable or delete search that tree by command identifier, change the item in place and then call
// the hook, so a back end sees the finished change.
struct MenuTable {
  std::map<HMENU, std::vector<MenuItem>> menus;
  std::map<HWND, HMENU> window_menus;
  HMENU next = 0x4000;
  std::function<void(HMENU)> hook;
};

MenuTable& table() {
  static MenuTable t;
  return t;
}

// Searches depth first and returns the first match. Popups are entered but never matched by their
// own identifier. The pointer holds only until the list around the item changes.
MenuItem* find_in(std::vector<MenuItem>& items, int id) {
  for (auto& item : items) {
    if (item.kind == res::MenuKind::item && item.id == id) return &item;
    if (item.kind == res::MenuKind::popup)
      if (MenuItem* found = find_in(item.items, id)) return found;
  }
  return nullptr;
}

bool delete_in(std::vector<MenuItem>& items, int id) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->kind == res::MenuKind::item && it->id == id) {
      // Erasing invalidates the iterator, so the search must stop here; a second item with the
      // same identifier stays.
      items.erase(it);
      return true;
    }
    if (it->kind == res::MenuKind::popup && delete_in(it->items, id)) return true;
  }
  return false;
}

MenuItem* find_item(HMENU menu, int id) {
  auto m = table().menus.find(menu);
  return m == table().menus.end() ? nullptr : find_in(m->second, id);
}

void changed(HMENU menu) {
  if (table().hook) table().hook(menu);
}

}  // namespace

HMENU create_menu(const res::Menu& resource) {
  std::vector<MenuItem> bar;
  // The lines come in tree order; each one's depth says which popup it belongs to.
  std::vector<std::vector<MenuItem>*> open{&bar};
  for (const auto& line : resource.lines) {
    // A line may go at most one level below an open popup: after a popup at depth 0, depths 0 and
    // 1 are accepted and 2 makes the resource malformed.
    if (line.depth < 0 || size_t(line.depth) >= open.size()) return 0;
    // Deeper levels are dropped before the push_back below, which may move the parent's items and
    // leave pointers into them dangling.
    open.resize(size_t(line.depth) + 1);
    auto& parent = *open.back();
    MenuItem item;
    item.kind = line.kind;
    item.text = line.text ? catalogue::text_cp1251(line.text) : "";
    item.id = line.id;
    item.flags = line.flags;
    parent.push_back(std::move(item));
    if (line.kind == res::MenuKind::popup) open.push_back(&parent.back().items);
  }
  HMENU h = table().next++;
  table().menus[h] = std::move(bar);
  return h;
}

void destroy_menu(HMENU menu) { table().menus.erase(menu); }

const std::vector<MenuItem>* menu_bar(HMENU menu) {
  auto m = table().menus.find(menu);
  return m == table().menus.end() ? nullptr : &m->second;
}

const MenuItem* find_menu_item(HMENU menu, int id) { return find_item(menu, id); }

void set_window_menu(HWND hwnd, HMENU menu) { table().window_menus[hwnd] = menu; }
void forget_window_menu(HWND hwnd) { table().window_menus.erase(hwnd); }
void set_menu_change_hook(std::function<void(HMENU)> hook) { table().hook = std::move(hook); }

void reset_menus() {
  table().menus.clear();
  table().window_menus.clear();
}

}  // namespace win

HMENU GetMenu(HWND hwnd) {
  auto& wm = win::table().window_menus;
  auto it = wm.find(hwnd);
  return it == wm.end() ? 0 : it->second;
}

int CheckMenuItem(HMENU menu, UINT id, UINT flags) {
  win::MenuItem* item = win::find_item(menu, int(id));
  if (!item) return -1;
  int before = int(item->flags & MF_CHECKED);
  item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  win::changed(menu);
  return before;
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  win::MenuItem* item = win::find_item(menu, int(id));
  if (!item) return -1;
  int before = int(item->flags & (MF_GRAYED | MF_DISABLED));
  // Only these two bits change: an item with flags 9 (checked and grayed) given MF_ENABLED becomes
  // 8, and the call returns 1.
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  win::changed(menu);
  return before;
}

BOOL DeleteMenu(HMENU menu, UINT id, UINT /*flags: by command only*/) {
  auto m = win::table().menus.find(menu);
  if (m == win::table().menus.end()) return 0;
  if (!win::delete_in(m->second, int(id))) return 0;
  win::changed(menu);
  return 1;
}
