// The system's part of the stretch finder (command_scan.h): the vector kernels the build has.
#pragma once
#include <cstddef>

#include "platform/command_scan.h"

namespace command_scan::system {

// A kernel: clean_stretch's answer for `left` bytes (none when they are too few for its
// blocks).
using Kernel = Stretch (*)(const uint8_t* stream, size_t left);

// The kernel of a vector path where this build and processor have it; null otherwise (and
// always for Path::scalar).
Kernel kernel(Path path);

}  // namespace command_scan::system
