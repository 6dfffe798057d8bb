// The stretch of a picture's command stream that vector instructions find free of faults,
// many commands at a time, so that the walk of the stream only needs to look at the rest.
#pragma once
#include <cstddef>
#include <cstdint>

namespace command_scan {

// The ways a stretch is looked for: none (the walk does it all), SSE2 (every x86-64
// processor) and AVX2 (chosen where the processor has it).
enum class Path { scalar, sse2, avx2 };

// Whole commands from the start of a stretch, all valid: how many
// bytes and commands they are and which colour indexes they select (bit i: index i).
struct Stretch {
  size_t bytes = 0;
  int32_t commands = 0;
  unsigned colours = 0;
};

// The commands from `stream` (a command begins there, `left` bytes remain to the end of the
// file) that need no look of their own: a prefix of whole valid commands, never all `left`
// bytes, so that the walk always takes the last command itself. A fault, or the last bytes
// before the end, end it: the walk goes on from there and finds the exact fault. Reads only
// the `left` bytes.
Stretch clean_stretch(const uint8_t* stream, size_t left);

// Whether this build on this processor has the path (scalar: always).
bool available(Path path);
// The fastest path available, which clean_stretch uses unless told otherwise.
Path fastest();
// Makes clean_stretch use `path`: false, and nothing changed, when it is not available.
bool use(Path path);
Path in_use();
// "scalar", "sse2" or "avx2".
const char* name(Path path);

}  // namespace command_scan
