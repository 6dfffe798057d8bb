// The byte-to-character tables of the two code pages that the text form writes in.
#include "zotext/zo_codepages.h"

#include <cstddef>

#include "platform/codepage.h"

ZoCodePage::ZoCodePage(std::string (*to_utf8)(std::string_view)) {
  for (int b = 0; b < 256; ++b) {
    std::string u = to_utf8(std::string(1, char(b)));
    size_t i = 0;
    long c = cp::decode_utf8(u, i);
    of_byte[size_t(b)] = c < 0 ? kNoCharacter : char32_t(c);
  }
}

// The scan runs upward, so the lowest byte wins if two share a character. kNoCharacter is refused
// first, since it marks bytes without a character and would otherwise match the first of them.
int ZoCodePage::byte_of(char32_t c) const {
  if (c == kNoCharacter) return -1;
  for (int b = 0; b < 256; ++b)
    if (of_byte[size_t(b)] == c) return b;
  return -1;
}

// Built on the first call and shared by later ones.
const ZoCodePage& zo_program_page() {
  static const ZoCodePage page(cp::cp1251_to_utf8);
  return page;
}

const ZoCodePage& zo_oem_page() {
  static const ZoCodePage page(cp::cp866_to_utf8);
  return page;
}
