// The long repeated text's shape, the same on every system: whole blocks, the head in the
// first and the tail at the end of the last.
#include "repeated_text.h"

#include <gtest/gtest.h>

RepeatedText::~RepeatedText() { unmap(); }

void RepeatedText::make(std::string_view head, char filler, std::string_view tail,
                        uint64_t length) {
  const uint64_t blocks = (length + kBlock - 1) / kBlock;
  ASSERT_GE(blocks, 3U);
  ASSERT_LE(head.size(), kBlock);
  ASSERT_LE(tail.size(), kBlock);
  map_blocks(head, filler, tail, blocks);
  if (testing::Test::HasFatalFailure()) return;
  size_ = blocks * kBlock;
  filler_count_ = size_ - head.size() - tail.size();
}
