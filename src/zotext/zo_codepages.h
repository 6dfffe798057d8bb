// The code pages of the text form, as tables of the characters of their 256 bytes: program
// names are written as the viewer shows them (code page 1251); picture names and character
// codes in the DOS code page 866.
#pragma once
#include <array>
#include <string>
#include <string_view>

struct ZoCodePage {
  static constexpr char32_t kNoCharacter = 0xFFFD;

  // Taken from the platform's conversion; kNoCharacter where the code page has none.
  std::array<char32_t, 256> of_byte{};
  explicit ZoCodePage(std::string (*to_utf8)(std::string_view));
  // The byte of a character, or -1.
  int byte_of(char32_t c) const;
};

const ZoCodePage& zo_program_page();
const ZoCodePage& zo_oem_page();
