// The name quoting: for any bytes, the shown form holds no control character and no byte
// that is not UTF-8, stays one line, and read back as the shell reads $'...' gives the very
// bytes; a name left unchanged was printable already. escape_text holds no control either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/quote_name.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// Whether the text is valid UTF-8 without C0, DEL or C1 controls.
bool printable(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    }
    size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                 : c >= 0xE0 && c <= 0xEF ? 3
                 : c >= 0xF0 && c <= 0xF4 ? 4
                                          : 0;
    if (len == 0 || i + len > s.size()) return false;
    uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto d = static_cast<uint8_t>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x80 && cp <= 0x9F) return false;
    i += len;
  }
  return true;
}

// The bytes a shell gives for a $'...' word, as quote_name writes it.
std::string unquote(std::string_view q) {
  require(q.size() >= 3 && q.substr(0, 2) == "$'" && q.back() == '\'');
  std::string out;
  for (size_t i = 2; i + 1 < q.size(); ++i) {
    if (q[i] != '\\') {
      require(q[i] != '\'');
      out += q[i];
      continue;
    }
    require(i + 2 < q.size());
    const char e = q[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\'': out += '\''; break;
      case '\\': out += '\\'; break;
      default: {
        require(i + 3 < q.size() && e >= '0' && e <= '3');
        int v = 0;
        for (int k = 0; k < 3; ++k, ++i) {
          require(q[i] >= '0' && q[i] <= '7');
          v = v * 8 + (q[i] - '0');
        }
        --i;
        out += char(v);
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string shown = quote_name(name);
  require(printable(shown));
  if (shown == name) require(printable(name));
  else require(unquote(shown) == name);
  require(printable(escape_text(name)));
  const std::string lines = escape_text(name, true);
  for (size_t i = 0, start = 0; i <= lines.size(); ++i)
    if (i == lines.size() || lines[i] == '\n') {
      require(printable(std::string_view(lines).substr(start, i - start)));
      start = i + 1;
    }
  return 0;
}
