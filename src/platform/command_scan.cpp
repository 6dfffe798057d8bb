// Which path finds the stretches of valid commands, and the call that goes to it.
#include "platform/command_scan.h"

#include "platform/command_scan_system.h"

namespace command_scan {

namespace {

// The path in use and its kernel; chosen once, on the first call.
struct Chosen {
  Path path = Path::scalar;
  system::Kernel kernel = nullptr;
};

Chosen& chosen() {
  static Chosen c = [] {
    Chosen first;
    first.path = fastest();
    first.kernel = system::kernel(first.path);
    return first;
  }();
  return c;
}

}  // namespace

Stretch clean_stretch(const uint8_t* stream, size_t left) {
  const Chosen& c = chosen();
  if (c.kernel == nullptr) return {};
  return c.kernel(stream, left);
}

bool available(Path path) { return path == Path::scalar || system::kernel(path) != nullptr; }

Path fastest() {
  if (available(Path::avx2)) return Path::avx2;
  if (available(Path::sse2)) return Path::sse2;
  return Path::scalar;
}

bool use(Path path) {
  if (!available(path)) return false;
  chosen() = {path, system::kernel(path)};
  return true;
}

Path in_use() { return chosen().path; }

const char* name(Path path) {
  switch (path) {
    case Path::scalar: return "scalar";
    case Path::sse2: return "sse2";
    case Path::avx2: return "avx2";
  }
  return "scalar";
}

}  // namespace command_scan
