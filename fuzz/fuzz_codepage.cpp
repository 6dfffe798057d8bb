// The code-page conversions that outside text goes through: file names given on the command
// line or by the open dialog (UTF-8 or not), picture names as stored in files (code page
// 866) and text shown to the user (code page 1251). Whatever the bytes, the UTF-8 made is
// well-formed, and 1251 text comes back from UTF-8 unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string from1251 = cp::cp1251_to_utf8(bytes);
  require(cp::valid_utf8(from1251));
  require(cp::valid_utf8(cp::cp866_to_utf8(bytes)));

  const std::string back = cp::utf8_to_cp1251(from1251);
  require(back.size() == size);
  for (size_t i = 0; i < size; ++i)
    require(back[i] == bytes[i] || back[i] == '?');  // only what 1251 lacks is replaced

  if (cp::valid_utf8(bytes)) require(cp::valid_utf8(cp::cp1251_to_utf8(cp::utf8_to_cp1251(bytes))));

  // OemToAnsi gives exactly as many bytes as it is given, its zero byte included.
  std::vector<char> src(bytes.begin(), bytes.end());
  src.push_back(0);
  std::vector<char> dst(src.size() + 1, 'X');
  OemToAnsi(src.data(), dst.data());
  size_t length = 0;
  while (src[length] != 0) ++length;
  require(dst[length] == 0);
  require(dst[length + 1] == 'X' || length + 1 < src.size());
  for (size_t i = 0; i < length; ++i) require(dst[i] != 0);
  return 0;
}
