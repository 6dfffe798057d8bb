// The system's part of the stretch finder (command_scan.h): the vector kernels the build has.
#pragma once
#include <cstddef>

#include "platform/command_scan.h"

namespace command_scan::system {

// A kernel: clean_stretch's answer for `left` bytes, of which it may read the first 64 bytes
// of every block it examines; called only with more than 64 bytes left.
using Kernel = Stretch (*)(const uint8_t* stream, size_t left);

// The kernel of a vector path where this build and processor have it; null otherwise (and
// always for Path::scalar).
Kernel kernel(Path path);

}  // namespace command_scan::system
