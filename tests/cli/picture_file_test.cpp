// Regular files longer than their first part: judged by that part first, they get the very
// answer the whole file gets, and a start the rest cannot mend is all that is held.
#include "cli/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A new-format header, then `lines` commands that each draw a line to (1, 1).
Bytes picture(int lines) {
  Bytes b(9 + 4 * size_t(lines), 0x00);
  b[2] = 0xDF;
  b[3] = 0x01;
  b[5] = 'P';
  b[7] = 'N';
  for (size_t at = 9; at < b.size(); at += 4) b[at] = b[at + 2] = 0x02;
  return b;
}

// The bytes with `tail` after them ({0, 0, 2, 0}: a command whose first word is 0).
Bytes with(Bytes b, std::initializer_list<uint8_t> tail) {
  for (const uint8_t byte : tail) b.push_back(byte);
  return b;
}

// The bytes followed by the commands of the picture `rest`, without its header.
Bytes then(Bytes b, const Bytes& rest) {
  b.insert(b.end(), rest.begin() + 9, rest.end());
  return b;
}

void write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Case {
  const char* what;
  Bytes bytes;
  size_t first_part;
  offscreen::Load want;
};

TEST(PictureFile, TheFirstPartGivesTheWholeFilesAnswer) {
  const Case cases[] = {
      {"valid, the first part cut inside a command", picture(10), 16, offscreen::Load::loaded},
      {"valid, the first part ending on a command", picture(10), 17, offscreen::Load::loaded},
      {"valid, no longer than the first part", picture(1), 16, offscreen::Load::loaded},
      {"a zero word inside the first part", then(with(picture(1), {0, 0, 2, 0}), picture(10)), 16,
       offscreen::Load::invalid},
      {"a zero word after the first part", then(with(picture(5), {0, 0, 2, 0}), picture(5)), 16,
       offscreen::Load::invalid},
      {"a byte left over after the first part", with(picture(10), {0}), 16,
       offscreen::Load::invalid},
  };
  test_files::Scratch scratch("rz_picture_file");
  for (const Case& c : cases) {
    const std::string path = scratch.path("p.zo");
    write(path, c.bytes);
    // A first part as long as the file: the whole file read and judged at once.
    std::string whole_message;
    const offscreen::Load whole = load_picture_file(path.c_str(), whole_message, c.bytes.size());
    std::string message;
    EXPECT_EQ(load_picture_file(path.c_str(), message, c.first_part), c.want) << c.what;
    EXPECT_EQ(whole, c.want) << c.what;
    EXPECT_EQ(message, whole_message) << c.what;
    offscreen::unload();
  }
}

TEST(PictureFile, JudgedFilesHoldOnlyTheStartThatRefusesThem) {
  const int lines = int(kFirstPart / 4) + 100;  // longer than the first part
  struct Judged {
    const char* what;
    Bytes bytes;
    bool valid;
    size_t held;  // 0: the whole file
  };
  const Judged cases[] = {
      {"valid", picture(lines), true, 0},
      {"a zero word at the start", then(with(picture(2), {0, 0, 2, 0}), picture(lines)), false,
       kFirstPart},
      {"a zero word past the first part", then(with(picture(lines), {0, 0, 2, 0}), picture(2)),
       false, 0},
      {"a byte left over at the end", with(picture(lines), {0}), false, 0},
  };
  test_files::Scratch scratch("rz_picture_file");
  for (const Judged& c : cases) {
    const std::string path = scratch.path("p.zo");
    write(path, c.bytes);
    const offscreen::Verdict whole = offscreen::check(c.bytes);
    JudgedFile file;
    std::string error;
    ASSERT_TRUE(judge_file(path.c_str(), file, error)) << c.what << ": " << error;
    EXPECT_EQ(file.length, c.bytes.size()) << c.what;
    EXPECT_EQ(file.bytes.size(), c.held ? c.held : c.bytes.size()) << c.what;
    EXPECT_TRUE(std::equal(file.bytes.begin(), file.bytes.end(), c.bytes.begin())) << c.what;
    EXPECT_EQ(file.verdict.valid, c.valid) << c.what;
    EXPECT_EQ(whole.valid, c.valid) << c.what;
    EXPECT_EQ(file.verdict.fault, whole.fault) << c.what;
    EXPECT_EQ(file.verdict.offset, whole.offset) << c.what;
    EXPECT_EQ(file.verdict.text, whole.text) << c.what;
    offscreen::unload();
  }
}

}  // namespace
