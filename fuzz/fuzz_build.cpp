// Building pictures from arbitrary text: never a crash, every picture built passes
// validation, and its dump builds the same bytes again; a refusal always says where.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "offscreen/offscreen.h"
#include "zotext/zo_text.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the text's size, so that any read past its end is seen.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> bytes;
  ZoTextError error;
  if (!zo_build_bytes(std::string_view(text.data(), text.size()), bytes, error)) {
    require(bytes.empty());
    require(!error.message.empty());
    uint64_t lines = 1;
    for (char c : text) lines += c == '\n';
    require(error.line >= 1 && error.line <= lines);
    require(error.column >= 1 && size_t(error.column) <= size + 1);
    return 0;
  }
  offscreen::Verdict verdict = offscreen::check(bytes);
  require(verdict.valid);
  std::string dumped = zo_dump_text(bytes, verdict);
  std::vector<uint8_t> again;
  require(zo_build_bytes(dumped, again, error));
  require(again == bytes);
  return 0;
}
