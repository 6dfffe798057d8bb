// Dumping and rescuing arbitrary bytes: never a read outside the file, the dump of a
// damaged file ends at its fault, and every rescue passes validation.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "zotext/zo_faults.h"
#include "zotext/zo_rescue.h"
#include "zotext/zo_text.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap block of exactly the file's size, so that any read past its end is seen.
  std::vector<uint8_t> file(data, data + size);
  offscreen::Verdict verdict = offscreen::check(file);
  std::string text = zo_dump_text(file, verdict);
  ZoRescue r = zo_rescue(file);
  offscreen::Verdict rescued = offscreen::check(r.bytes);
  require(rescued.valid);
  require(r.kept <= size);
  std::vector<uint8_t> built;
  ZoTextError error;
  if (verdict.valid) {
    require(r.bytes == file);
    require(zo_build_bytes(text, built, error) && built == file);
  } else {
    require(text.find("\nfault at offset " + std::to_string(verdict.offset) + ": ") !=
            std::string::npos);
    if (zo_stream_fault(verdict.fault) && r.repairs.empty()) {
      require(r.bytes.size() == verdict.command);
      require(std::memcmp(r.bytes.data(), file.data(), r.bytes.size()) == 0);
    }
  }
  return 0;
}
