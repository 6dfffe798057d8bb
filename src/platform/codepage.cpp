// Code pages 1251 and 866 against Unicode, and the OEM-to-ANSI conversion of picture names.
//
// Choices where the code pages leave a gap:
// - Byte 0x98 is undefined in code page 1251; it becomes U+FFFD (the replacement character),
//   so the UTF-8 output is always valid.
// - Characters of code page 866 that code page 1251 does not have (the box-drawing lines,
//   the blocks and shades 0xB0..0xDF, and the marks 0xF9 ∙, 0xFB √, 0xFE ■) become '?' in
//   OemToAnsi: one visible substitute, the same one that utf8_to_cp1251 uses for characters
//   outside 1251. utf8_to_cp866 substitutes it for characters outside 866 in the same way.
// - Bytes below 0x80 are ASCII in both code pages and pass through unchanged.
#include "platform/codepage.h"

#include <array>

namespace {

constexpr char32_t kUndefined = 0xFFFD;
constexpr char kSubstitute = '?';

// Unicode of the bytes 0x80..0xFF of code page 1251.
// clang-format off
constexpr std::array<char32_t, 128> cp1251_high = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    kUndefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0 А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0 а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Unicode of the bytes 0x80..0xFF of code page 866.
constexpr std::array<char32_t, 128> cp866_high = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80 А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0 а..п
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0 shades, frames
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0 р..я
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0 Ё ё Є є Ї ї Ў ў
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8 ° ∙ · √ № ¤ ■ nbsp
};
// clang-format on

char32_t unicode_of_1251(unsigned char b) { return b < 0x80 ? b : cp1251_high[b - 0x80]; }
char32_t unicode_of_866(unsigned char b) { return b < 0x80 ? b : cp866_high[b - 0x80]; }

// Code page 1251 byte of a code point, or -1 when 1251 has none.
int byte_1251_of(char32_t c) {
  if (c < 0x80) return int(c);
  if (c == kUndefined) return -1;
  for (int i = 0; i < 128; ++i)
    if (cp1251_high[i] == c) return 0x80 + i;
  return -1;
}

// Code page 866 byte of a code point, or -1 when 866 has none.
int byte_866_of(char32_t c) {
  if (c < 0x80) return int(c);
  for (int i = 0; i < 128; ++i)
    if (cp866_high[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

namespace cp {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

long decode_utf8(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t c;
  if (b < 0x80) {
    ++i;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++i;
    return -1;
  }
  if (i + size_t(extra) >= s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    c = (c << 6) | (t & 0x3F);
  }
  static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += size_t(extra) + 1;
  return long(c);
}

std::string cp1251_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) append_utf8(out, unicode_of_1251(static_cast<unsigned char>(ch)));
  return out;
}

std::string cp866_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) append_utf8(out, unicode_of_866(static_cast<unsigned char>(ch)));
  return out;
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (decode_utf8(s, i) < 0) return false;
  return true;
}

std::string utf8_to_cp1251(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    long c = decode_utf8(s, i);
    int b = c < 0 ? -1 : byte_1251_of(char32_t(c));
    out += b < 0 ? kSubstitute : char(b);
  }
  return out;
}

std::string utf8_to_cp866(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    long c = decode_utf8(s, i);
    int b = c < 0 ? -1 : byte_866_of(char32_t(c));
    out += b < 0 ? kSubstitute : char(b);
  }
  return out;
}

}  // namespace cp

void OemToAnsi(const char* src, char* dst) {
  for (;;) {
    unsigned char b = static_cast<unsigned char>(*src++);
    int a = byte_1251_of(unicode_of_866(b));
    *dst++ = a < 0 ? kSubstitute : char(a);
    if (b == 0) break;
  }
}
