// Writing ZO picture files: a header of either form, then colour, draw, move and character
// commands in picture units (x 0..32000, y 0..24000). Every value is checked against the
// format and refused with zo::RangeError; raw bytes and words can be appended as well, so
// that tests can build faulty files on purpose.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zo {

struct RangeError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

// Screen height codes: the last row of the screen the picture was made for.
constexpr int kCga = 199;
constexpr int kEga = 349;
constexpr int kVga = 479;

// Code page 866 bytes of UTF-8 text, for picture names and character codes; a character
// that code page 866 lacks is refused with RangeError.
std::string cp866(std::string_view utf8);

class Writer {
 public:
  // An empty file with no header: for files built from raw pieces.
  Writer() = default;

  // Old form: height code, character-set byte.
  static Writer old_format(int height, int charset = 0);
  // New form: height code, character-set byte, the creating program (at most 9 bytes) and
  // the picture name (at most 63 bytes, in code page 866), neither holding a zero byte.
  static Writer new_format(int height, int charset, std::string_view program,
                           std::string_view picture_name);

  Writer& colour(int index);                  // 0..15
  Writer& draw(int x, int y);                 // x 0..31999, y 0..24000
  Writer& draw_up(int x, int y);              // the same draw, second word negative
  Writer& move(int x, int y);                 // x 0..32000, y 0..24000
  Writer& character(int x, int y, int code);  // code 32..255
  // Characters side by side from (x, y), one every `step` units across; codes as bytes.
  Writer& text(int x, int y, std::string_view codes, int step = 400);
  // A polyline: a move to the first point, then draws.
  Writer& polyline(std::initializer_list<std::pair<int, int>> points);

  // Raw pieces, unchecked.
  Writer& word(int value);  // 16-bit, low byte first
  Writer& byte(int value);
  Writer& raw(std::span<const uint8_t> bytes);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  // Number of commands written through the checked calls.
  long commands() const { return commands_; }

  // Writes the file; throws std::runtime_error when it cannot.
  void save(const std::string& path) const;

 private:
  std::vector<uint8_t> bytes_;
  long commands_ = 0;
};

}  // namespace zo
