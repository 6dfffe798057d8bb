// Writing ZO picture files: the header forms, the commands and their range checks.
#include "zowrite.h"

#include <cstdio>

namespace zo {

namespace {

// The message text is built only on failure. `what` has to read as the subject of "out of range",
// and `value` ends the message.
void check(bool ok, const char* what, long value) {
  if (!ok) throw RangeError(std::string(what) + " out of range: " + std::to_string(value));
}

void check_height(int height) {
  check(height == kCga || height == kEga || height == kVga, "screen height code", height);
}

// The limit counts bytes as stored, so a name in UTF-8 has to go through cp866() first. A zero
// byte is refused because new_format() ends each name with one, and an inner zero would cut the
// name short.
void check_name(std::string_view name, size_t longest, const char* what) {
  check(name.size() <= longest, what, long(name.size()));
  check(name.find('\0') == std::string_view::npos, what, 0);
}

// Unicode of the bytes 0x80..0xFF of code page 866.
constexpr char32_t cp866_high[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

}  // namespace

std::string cp866(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    // The lead byte gives the sequence length, 1 to 3. A stray continuation byte or a four-byte
    // lead gives 0 and is refused, as is a sequence running past the end of the text.
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
    if (n == 0 || i + n > utf8.size()) throw RangeError("text is not UTF-8");
    c = n == 1 ? b : n == 2 ? (b & 0x1F) : (b & 0x0F);
    // Each further byte adds six bits: D0 91 gives 0x10, then 0x10 << 6 | 0x11 = 0x411. That is
    // entry 1 of the table, so the output byte is 0x81.
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    int code = -1;
    for (int k = 0; k < 128; ++k)
      if (cp866_high[k] == c) code = 0x80 + k;
    check(code >= 0, "character outside code page 866, code point", long(c));
    out += char(code);
  }
  return out;
}

Writer Writer::old_format(int height, int charset) {
  check_height(height);
  check(charset >= 0 && charset <= 2, "character-set byte", charset);
  Writer w;
  w.word(height).byte(charset);
  return w;
}

// The leading zero word stands where the old form has its height code, which is never zero, so the
// two forms differ from the first word. With the longest names the header takes 79 bytes.
Writer Writer::new_format(int height, int charset, std::string_view program,
                          std::string_view picture_name) {
  check_height(height);
  check(charset >= 0 && charset <= 2, "character-set byte", charset);
  check_name(program, 9, "program name length");
  check_name(picture_name, 63, "picture name length");
  Writer w;
  w.word(0).word(height).byte(charset);
  for (char c : program) w.byte(static_cast<unsigned char>(c));
  w.byte(0);
  for (char c : picture_name) w.byte(static_cast<unsigned char>(c));
  w.byte(0);
  return w;
}

// Colour words run from 32001 to 32016, just above the largest first word of a draw, 32000. This
// is why draws stop at x 31999 while moves may reach 32000.
Writer& Writer::colour(int index) {
  check(index >= 0 && index <= 15, "colour index", index);
  ++commands_;
  return word(32001 + index);
}

Writer& Writer::draw(int x, int y) {
  check(x >= 0 && x <= 31999, "draw x", x);
  check(y >= 0 && y <= 24000, "draw y", y);
  ++commands_;
  return word(x + 1).word(y + 1);
}

// The signs of the two words tell the commands apart: both positive is a draw, only the second
// negative this draw, only the first negative a move, both negative a character. Adding 1 before
// negating lets coordinate 0 carry a sign too.
Writer& Writer::draw_up(int x, int y) {
  check(x >= 0 && x <= 31999, "draw x", x);
  check(y >= 0 && y <= 24000, "draw y", y);
  ++commands_;
  return word(x + 1).word(-(y + 1));
}

Writer& Writer::move(int x, int y) {
  check(x >= 0 && x <= 32000, "move x", x);
  check(y >= 0 && y <= 24000, "move y", y);
  ++commands_;
  return word(-(x + 1)).word(y + 1);
}

// Both words are negative and a code byte follows, making five bytes. The count rises only after
// the checks, so a refused call changes nothing.
Writer& Writer::character(int x, int y, int code) {
  check(x >= 0 && x <= 32000, "character x", x);
  check(y >= 0 && y <= 24000, "character y", y);
  check(code >= 32 && code <= 255, "character code", code);
  ++commands_;
  return word(-(x + 1)).word(-(y + 1)).byte(code);
}

Writer& Writer::text(int x, int y, std::string_view codes, int step) {
  for (char c : codes) {
    // The cast keeps codes from 0x80 up positive where char is signed. A character refused partway
    // leaves the earlier ones written: from x 31600 with step 400, two fit and the third, at
    // 32400, throws.
    character(x, y, static_cast<unsigned char>(c));
    x += step;
  }
  return *this;
}

Writer& Writer::polyline(std::initializer_list<std::pair<int, int>> points) {
  bool first = true;
  for (auto [x, y] : points) {
    if (first) move(x, y);
    else draw(x, y);
    first = false;
  }
  return *this;
}

// Negative values become two's complement: -1 is stored as FF FF, and -32001 as FF 82. Values
// beyond 16 bits wrap.
Writer& Writer::word(int value) {
  auto w = static_cast<uint16_t>(value);
  bytes_.push_back(uint8_t(w & 0xFF));
  bytes_.push_back(uint8_t(w >> 8));
  return *this;
}

Writer& Writer::byte(int value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  return *this;
}

Writer& Writer::raw(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

void Writer::save(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  size_t n = bytes_.empty() ? 0 : std::fwrite(bytes_.data(), 1, bytes_.size(), f);
  bool ok = n == bytes_.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts because buffered bytes may fail to reach the disk only then.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace zo
