// The folder services: names in the order a person expects, and a file's neighbours in its
// folder.
#include "platform/folder.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/folder_listing.h"
#include "platform/path_split.h"

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// A character's place in the order: Latin letters without regard to case; Cyrillic ones of
// code page 1251 without regard to case, in the alphabet's order (Ё after Е) and after every
// other character. A name held as UTF-8 (one that 1251 cannot hold) is compared by its bytes
// past the Latin letters.
int order_key(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c >= 0xC0 && c <= 0xDF) c = static_cast<unsigned char>(c + 0x20);
  if (c >= 0xE0) return 0x200 + 2 * (c - 0xE0) + (c > 0xE5 ? 2 : 0);
  if (c == 0xA8 || c == 0xB8) return 0x200 + 2 * (0xE5 - 0xE0) + 1;
  return c;
}

// The small form of a letter, for matching extensions.
unsigned char folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Compares the runs of digits starting at a and b by their value; steps over both.
int compare_numbers(const unsigned char*& a, const unsigned char*& b) {
  while (*a == '0' && is_digit(a[1])) ++a;
  while (*b == '0' && is_digit(b[1])) ++b;
  const unsigned char* a_end = a;
  const unsigned char* b_end = b;
  while (is_digit(*a_end)) ++a_end;
  while (is_digit(*b_end)) ++b_end;
  int result = 0;
  if (a_end - a != b_end - b) {
    result = a_end - a < b_end - b ? -1 : 1;
  } else {
    for (const unsigned char *p = a, *q = b; p < a_end; ++p, ++q)
      if (*p != *q) {
        result = *p < *q ? -1 : 1;
        break;
      }
  }
  a = a_end;
  b = b_end;
  return result;
}

// The name of the file system (UTF-8) as the program holds it: code page 1251 when 1251 can
// hold it whole, else its own bytes.
std::string name_for_program(const std::string& utf8) {
  if (!cp::valid_utf8(utf8)) return utf8;
  std::string converted = cp::utf8_to_cp1251(utf8);
  return cp::cp1251_to_utf8(converted) == utf8 ? converted : utf8;
}

// A name as the program holds it, for the file system.
std::string name_for_system(const std::string& program_name) {
  return cp::valid_utf8(program_name) ? program_name : cp::cp1251_to_utf8(program_name);
}

bool ends_in(const std::string& name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (folded(static_cast<unsigned char>(name[name.size() - extension.size() + i])) !=
        folded(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

}  // namespace

int CompareNames(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  const auto* p0 = p;
  const auto* q0 = q;
  while (*p && *q) {
    if (is_digit(*p) && is_digit(*q)) {
      int n = compare_numbers(p, q);
      if (n != 0) return n;
      continue;
    }
    int x = order_key(*p), y = order_key(*q);
    if (x != y) return x < y ? -1 : 1;
    ++p;
    ++q;
  }
  if (*p || *q) return *p ? 1 : -1;
  // Equal to a person ("a01" and "a1", "A" and "a"): the bytes decide, so no two names tie.
  int bytes = std::strcmp(reinterpret_cast<const char*>(p0), reinterpret_cast<const char*>(q0));
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

namespace folder {

bool before_on_screen(const std::string& a, const std::string& b) {
  return CompareNames(name_for_program(a).c_str(), name_for_program(b).c_str()) < 0;
}

std::string_view folder_of(std::string_view path) { return path_split::folder_part(path); }

std::string_view name_of(std::string_view path) { return path_split::name_part(path); }

std::vector<std::string> matching_names(const std::string& dir, std::string_view extension,
                                        size_t limit) {
  std::vector<std::string> names = regular_files(
      dir.empty() ? "." : name_for_system(dir),
      [&](const std::string& name) { return ends_in(name, extension); }, limit);
  for (std::string& name : names) name = name_for_program(name);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareNames(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

}  // namespace folder

int FindFolderFile(const char* path, const char* extension, int which, char* out, size_t size) {
  if (!path || !extension || !out || size == 0) return 0;
  const std::string_view dir = folder::folder_of(path);
  const std::string own(folder::name_of(path));
  const std::vector<std::string> names = folder::matching_names(std::string(dir), extension);

  // Candidates in the order they are tried: the first one that fits `out` is the answer.
  std::vector<const std::string*> order;
  auto after = std::upper_bound(names.begin(), names.end(), own,
                                [](const std::string& a, const std::string& b) {
                                  return CompareNames(a.c_str(), b.c_str()) < 0;
                                });
  auto before = std::lower_bound(names.begin(), names.end(), own,
                                 [](const std::string& a, const std::string& b) {
                                   return CompareNames(a.c_str(), b.c_str()) < 0;
                                 });
  switch (which) {
    case FIND_FIRST:
      for (auto it = names.begin(); it != names.end(); ++it) order.push_back(&*it);
      break;
    case FIND_LAST:
      for (auto it = names.rbegin(); it != names.rend(); ++it) order.push_back(&*it);
      break;
    case FIND_NEXT:
      for (auto it = after; it != names.end(); ++it) order.push_back(&*it);
      break;
    case FIND_PREVIOUS:
      for (auto it = before; it != names.begin();) order.push_back(&*--it);
      break;
    default: return 0;
  }
  for (const std::string* name : order) {
    if (dir.size() + name->size() + 1 > size) continue;
    if (!dir.empty()) std::memcpy(out, dir.data(), dir.size());
    std::memcpy(out + dir.size(), name->data(), name->size());
    out[dir.size() + name->size()] = 0;
    return 1;
  }
  return 0;
}
