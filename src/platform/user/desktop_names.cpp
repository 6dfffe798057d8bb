// Dropped URI lists and chosen paths turned into the file names the program holds.
#include "platform/user/desktop_names.h"

#include "platform/codepage.h"
#include "platform/host_name.h"

namespace win {

// Turns text dropped from the desktop into file names as the program holds them. dropped_files
// cuts the text into lines, keeps local file URIs and absolute paths, decodes escapes in the URIs
// only, and passes each path through name_for_program. That one converts there and back: a name
// that does not return byte for byte from code page 1251 stays UTF-8.
std::string name_for_program(const std::string& utf8) {
  std::string converted = cp::utf8_to_cp1251(utf8);
  return cp::cp1251_to_utf8(converted) == utf8 ? converted : utf8;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2F" and the like decoded; false for a broken escape or an encoded zero byte.
bool percent_decoded(std::string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      *out += in[i];
      continue;
    }
    // An escape cut short by the end gives -1, just as a wrong digit does. "%2F" gives 2 and 15,
    // so 2 * 16 + 15 = 47, the slash.
    int hi = i + 1 < in.size() ? hex_digit(in[i + 1]) : -1;
    int lo = i + 2 < in.size() ? hex_digit(in[i + 2]) : -1;
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    *out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace

std::vector<std::string> dropped_files(std::string_view text) {
  std::vector<std::string> files;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moved on before any continue below, so a skipped line is not met again.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;  // comments of a uri-list
    std::string path;
    if (line.substr(0, 7) == "file://") {
      std::string_view rest = line.substr(7);
      size_t slash = rest.find('/');
      if (slash == std::string_view::npos) continue;
      std::string_view host = rest.substr(0, slash);
      if (!host.empty() && host != "localhost" && host != machine::host_name_in_uris())
        continue;  // another machine's
      if (!percent_decoded(rest.substr(slash), &path)) continue;
    } else if (line[0] == '/') {
      path = std::string(line);
    } else {
      continue;
    }
    files.push_back(name_for_program(path));
  }
  return files;
}

}  // namespace win
