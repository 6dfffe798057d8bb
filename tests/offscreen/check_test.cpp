// offscreen::check: the verdict of validation on bytes, through the load of a picture, with
// nothing left loaded afterwards; offscreen::check_file: the same on a file, in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/kernel.h"
#include "shell/radez.h"
#include "zowrite.h"

namespace {

// Runs offscreen::check and offscreen::check_file over valid and faulty input and compares the
// Verdict field by field. Both work through the program's global picture state (Buffer, FileSize),
// so reset_program brackets each test and kernel::live_blocks shows whether a block was left
// behind. check ends with nothing loaded, whereas check_file keeps the file's bytes in one block
// until offscreen::unload. TearDown lifts the allocation limit before the reset, since a test may
// leave one set.
class Check : public ::testing::Test {
 protected:
  void SetUp() override { reset_program(); }
  void TearDown() override {
    kernel::set_alloc_limit(0);
    reset_program();
  }
};

TEST_F(Check, GivesTheVerdictAndLeavesNoPicture) {
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "ZOTEST", "check");
  w.colour(12).move(0, 0).colour(3);
  const std::vector<uint8_t> good = w.bytes();  // a header of 5 + 7 + 6 bytes, 3 commands
  std::vector<uint8_t> faulty = good;
  faulty.push_back(0);  // a single byte where a command would begin
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool valid;
    ZoFault fault;
    uint32_t offset, stream_start;
    int32_t commands;
  };
  // The header ends at 5 + 7 + 6 = 18 and the three commands fill 8 bytes more, so the byte
  // appended to good lies at offset 26. A faulty stream still reports where it starts, but 0
  // commands although three whole ones precede the fault; a header fault leaves stream_start at 0
  // too.
  const Case cases[] = {
      {"valid", good, true, ZoFault::none, 0, 18, 3},
      {"a fault in the stream", faulty, false, ZoFault::odd_byte, 26, 18, 0},
      {"a fault in the header", {0xDF, 0x01, 3, 0x10, 0x7D}, false, ZoFault::bad_charset, 2, 0, 0},
      {"empty", {}, false, ZoFault::no_buffer, 0, 0, 0},
  };
  const long blocks_before = kernel::live_blocks();
  for (const Case& c : cases) {
    // Loading a picture first gives the check something to replace. The block count was taken
    // before this load, so it comes out right only if the shown picture's block is freed as well
    // as the check's own.
    ASSERT_EQ(offscreen::load(good, "shown.zo"), offscreen::Load::loaded) << c.what;
    const offscreen::Verdict v = offscreen::check(c.bytes);
    EXPECT_EQ(v.valid, c.valid) << c.what;
    EXPECT_EQ(v.fault, c.fault) << c.what;
    EXPECT_EQ(v.offset, c.offset) << c.what;
    EXPECT_EQ(v.stream_start, c.stream_start) << c.what;
    EXPECT_EQ(v.commands, c.commands) << c.what;
    EXPECT_EQ(v.text.empty(), c.valid) << c.what;
    EXPECT_EQ(FileSize, 0u) << c.what << ": no picture stays loaded";
    EXPECT_EQ(Buffer, nullptr) << c.what;
    EXPECT_EQ(kernel::live_blocks(), blocks_before) << c.what << ": every block is freed";
  }
}

// check_file gives check()'s verdict on a file read once into the picture's block, and shows
// the file's bytes there whether they are valid or not.
TEST_F(Check, AFileIsJudgedInThePicturesBlockAsItsBytesAre) {
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "ZOTEST", "file");
  w.colour(12).move(0, 0).draw(5, 5);
  std::vector<uint8_t> faulty = w.bytes();
  faulty.push_back(0);
  const std::vector<uint8_t> cases[] = {w.bytes(), faulty, {0xDF, 0x01, 3, 0x10, 0x7D}};
  const std::string path =
      std::string(RZ_BINARY_DIR) + "/check_file_test_" + std::to_string(::getpid()) + ".zo";
  const long blocks_before = kernel::live_blocks();
  for (const std::vector<uint8_t>& c : cases) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(c.data(), 1, c.size(), f), c.size());
    // Closing flushes the buffered bytes; the descriptor opened below could otherwise find a
    // shorter file.
    std::fclose(f);
    // The expected verdict has to come first: check leaves nothing loaded, so a call after
    // check_file would free the block that bytes points into.
    const offscreen::Verdict expected = offscreen::check(c);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    offscreen::Verdict v;
    std::span<const uint8_t> bytes;
    const offscreen::Load result = offscreen::check_file(fd, c.size(), v, bytes);
    ::close(fd);
    EXPECT_EQ(result, expected.valid ? offscreen::Load::loaded : offscreen::Load::invalid);
    EXPECT_EQ(v.valid, expected.valid);
    EXPECT_EQ(v.fault, expected.fault);
    EXPECT_EQ(v.offset, expected.offset);
    EXPECT_EQ(v.command, expected.command);
    EXPECT_EQ(v.stream_start, expected.stream_start);
    EXPECT_EQ(v.commands, expected.commands);
    EXPECT_EQ(v.text, expected.text);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), c) << "the file's bytes";
    EXPECT_EQ(kernel::live_blocks(), blocks_before + 1) << "held in one block";
    offscreen::unload();
    EXPECT_EQ(kernel::live_blocks(), blocks_before);
  }
  // A file shorter than it is said to be is not judged, and nothing is held.
  const int fd = ::open(path.c_str(), O_RDONLY);
  offscreen::Verdict v;
  std::span<const uint8_t> bytes;
  // The file still holds the last case, 5 bytes, against the 4096 announced.
  EXPECT_EQ(offscreen::check_file(fd, 4096, v, bytes), offscreen::Load::unreadable);
  ::close(fd);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(kernel::live_blocks(), blocks_before);
  std::remove(path.c_str());
}

TEST_F(Check, WithoutABlockToBeHadThrows) {
  // A limit of 8 is too small for this picture's block. A Verdict speaks of bytes that were
  // judged, so check reports this failure by throwing instead of returning a fault.
  kernel::set_alloc_limit(8);
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "", "");
  w.colour(1);
  EXPECT_THROW(offscreen::check(w.bytes()), std::bad_alloc);
  EXPECT_EQ(FileSize, 0u);
}

}  // namespace
