// The drop services: which windows accept dropped files, and the drop handles that carry
// their names to the window procedure.
#include "platform/user/shellapi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/user/user_internal.h"

namespace {

struct Drops {
  std::set<HWND> accepting;
  std::map<HDROP, std::vector<std::string>> live;
  HDROP next = 1;
};

Drops& drops() {
  static Drops d;
  return d;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (accept) drops().accepting.insert(hwnd);
  else drops().accepting.erase(hwnd);
}

UINT DragQueryFile(HDROP hdrop, UINT index, char* file, UINT size) {
  auto it = drops().live.find(hdrop);
  if (it == drops().live.end()) return 0;
  const std::vector<std::string>& names = it->second;
  if (index == 0xFFFF || index == 0xFFFFFFFF) return UINT(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (!file) return UINT(name.size());
  if (size == 0) return 0;
  const size_t n = std::min<size_t>(name.size(), size - 1);
  std::memcpy(file, name.data(), n);
  file[n] = 0;
  return UINT(n);
}

void DragFinish(HDROP hdrop) { drops().live.erase(hdrop); }

namespace win::detail {

bool accepts_files(HWND hwnd) { return drops().accepting.count(hwnd) != 0; }

HDROP new_drop(std::vector<std::string> names) {
  Drops& d = drops();
  // Handles are 16 bits wide: the next free one, never 0.
  while (d.next == 0 || d.live.count(d.next)) ++d.next;
  HDROP h = d.next++;
  d.live[h] = std::move(names);
  return h;
}

void reset_drops() {
  drops().accepting.clear();
  drops().live.clear();
  drops().next = 1;
}

}  // namespace win::detail
