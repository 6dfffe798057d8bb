// No long repeated text on Windows: mapping one block of a file at many places of one range
// is made only on Linux here.
#include <gtest/gtest.h>

#include "repeated_text.h"

bool RepeatedText::can_make() { return false; }

void RepeatedText::map_blocks(std::string_view, char, std::string_view, uint64_t) {
  FAIL() << "no memory file mapped again and again on Windows";
}

void RepeatedText::unmap() {}
