#include "zowrite.h"

#include <cstdio>

namespace zo {

namespace {

void check(bool ok, const char* what, long value) {
  if (!ok) throw RangeError(std::string(what) + " out of range: " + std::to_string(value));
}

void check_height(int height) {
  check(height == kCga || height == kEga || height == kVga, "screen height code", height);
}

void check_name(std::string_view name, size_t longest, const char* what) {
  check(name.size() <= longest, what, long(name.size()));
  check(name.find('\0') == std::string_view::npos, what, 0);
}

}  // namespace

Writer Writer::old_format(int height, int charset) {
  check_height(height);
  check(charset >= 0 && charset <= 2, "character-set byte", charset);
  Writer w;
  w.word(height).byte(charset);
  return w;
}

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

Writer& Writer::character(int x, int y, int code) {
  check(x >= 0 && x <= 32000, "character x", x);
  check(y >= 0 && y <= 24000, "character y", y);
  check(code >= 32 && code <= 255, "character code", code);
  ++commands_;
  return word(-(x + 1)).word(-(y + 1)).byte(code);
}

Writer& Writer::text(int x, int y, std::string_view codes, int step) {
  for (char c : codes) {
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
  ok = std::fclose(f) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace zo
