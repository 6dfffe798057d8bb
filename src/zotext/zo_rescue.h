// Rescuing a damaged picture: the largest valid picture that its bytes still hold.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"

struct ZoRescue {
  std::vector<uint8_t> bytes;        // a valid picture
  offscreen::Verdict original;       // what validation said of the input
  std::vector<std::string> repairs;  // how the header was made sound, one sentence each
  uint32_t kept = 0;                 // bytes of the input kept in their places
  uint32_t changed = 0;              // of those, bytes of header fields given a sound value
  int32_t commands = 0;              // commands in the rescued picture
};

// The input unchanged when it is valid. Otherwise its header, made sound where it is not
// (a field out of range replaced, a name ended or cut to its limit, a missing field or an
// old-format header without commands completed as a new-format one), and its commands up
// to the last complete valid one before the first fault. Every step is judged by the
// validator itself, and the result passes it.
ZoRescue zo_rescue(std::span<const uint8_t> input);
