// Validation for the text form and the rescue: the program's own, through the one door.
#include "zotext/zo_validate.h"

ZoVerdict validate_zo(std::span<const uint8_t> bytes) { return offscreen::check(bytes); }
