// Code pages. The program holds its texts in code page 1251 and picture names arrive in
// code page 866; the platform converts to UTF-8 wherever text reaches a screen or a terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp {

// Code page 1251 code of a Unicode code point, or -1 when 1251 has none.
constexpr int cp1251_of(char32_t c) {
  if (c < 0x80) return int(c);
  if (c >= 0x0410 && c <= 0x044F) return int(c - 0x0410 + 0xC0);  // А..я
  switch (c) {
    case 0x0401: return 0xA8;  // Ё
    case 0x0451: return 0xB8;  // ё
    case 0x00A0: return 0xA0;
    case 0x00AB: return 0xAB;  // «
    case 0x00BB: return 0xBB;  // »
    case 0x2116: return 0xB9;  // №
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x00B0: return 0xB0;
    case 0x00B1: return 0xB1;
    case 0x00B7: return 0xB7;
    case 0x2026: return 0x85;
    default: return -1;
  }
}

// A literal converted from UTF-8 to code page 1251 at compile time.
template <size_t N>
struct Text {
  char s[N]{};
};

template <size_t N>
consteval Text<N> convert_literal(const char (&u)[N]) {
  Text<N> t{};
  size_t o = 0;
  for (size_t i = 0; i + 1 < N;) {
    unsigned char b = static_cast<unsigned char>(u[i]);
    char32_t c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = char32_t(b & 0x1F) << 6 | char32_t(static_cast<unsigned char>(u[i + 1]) & 0x3F);
      i += 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = char32_t(b & 0x0F) << 12 | char32_t(static_cast<unsigned char>(u[i + 1]) & 0x3F) << 6 |
          char32_t(static_cast<unsigned char>(u[i + 2]) & 0x3F);
      i += 3;
    } else {
      throw "literal holds a character outside code page 1251";
    }
    int code = cp1251_of(c);
    if (code < 0) throw "literal holds a character outside code page 1251";
    t.s[o++] = static_cast<char>(code);
  }
  return t;
}

template <Text T>
struct Holder {
  static constexpr Text value = T;
};

// UTF-8 text of a code page 1251 string.
std::string cp1251_to_utf8(std::string_view s);
// Code page 1251 text of a UTF-8 string; characters that 1251 lacks become '?'.
std::string utf8_to_cp1251(std::string_view s);
// UTF-8 text of a code page 866 string (picture names as stored in files).
std::string cp866_to_utf8(std::string_view s);
// Code page 866 text of a UTF-8 string (the codes of the built-in fonts); characters that
// 866 lacks, and malformed sequences, become '?'.
std::string utf8_to_cp866(std::string_view s);
// Appends the UTF-8 sequence of the code point c.
void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 sequence at s[i] and steps over it; a malformed one (stray, overlong,
// surrogate, cut short) gives -1 and steps one byte.
long decode_utf8(std::string_view s, size_t& i);
// Whether s is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool valid_utf8(std::string_view s);

}  // namespace cp

// A UTF-8 source literal as a zero-terminated code page 1251 string with static storage.
#define CP1251(lit) (::cp::Holder<::cp::convert_literal(lit)>::value.s)

// The keyboard driver's conversion of a zero-terminated string from the OEM code page (866)
// to the ANSI code page (1251). The destination receives exactly as many bytes as the
// source, its zero byte included; characters that 1251 lacks become one substitute.
void OemToAnsi(const char* src, char* dst);
