// tstZo: every rule of the format, the summary it fills, and the fault it notes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "platform/codepage.h"
#include "zowrite.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs tstZo on a copy of the bytes in a heap block of exactly their size, as the openers
// leave it, so that the sanitizer sees any read past the end.
struct Loaded {
  std::vector<uint8_t> block;
  int result = 0;
  // tstZo takes no arguments and reads the globals Buffer and FileSize, so both must be set before
  // the call. Buffer points into block, not to a copy, which lets tests compare Buffer_firstcmd
  // with l.block.data(). An empty file gives a null Buffer.
  explicit Loaded(const Bytes& bytes) : block(bytes) {
    Buffer = block.empty() ? nullptr : block.data();
    FileSize = uint32_t(block.size());
    result = tstZo();
  }
  // A copy would have a block of its own while Buffer still pointed into the first one, and
  // whichever was destroyed first would clear the globals for both.
  Loaded(const Loaded&) = delete;
  // Runs before block is freed, so Buffer is not left pointing at freed memory. The summary and
  // fault globals keep their values for whatever runs next.
  ~Loaded() {
    Buffer = nullptr;
    FileSize = 0;
  }
};

Bytes header_old(int height = zo::kVga) { return zo::Writer::old_format(height, 0).bytes(); }
Bytes header_new() { return zo::Writer::new_format(zo::kVga, 0, "P", "N").bytes(); }
const uint32_t kNewHeader = 9;  // 00 00 | DF 01 | 00 | 'P' 00 | 'N' 00

// A file: a header followed by raw words and bytes.
Bytes file(Bytes head, std::initializer_list<int> words, Bytes tail = {}) {
  // Each word takes two bytes. After an old header of 3 bytes the first word is at offset 3, the
  // second at 5, and after two words the tail begins at 7; the expected offsets in the cases
  // follow from this.
  zo::Writer w;
  w.raw(head);
  for (int v : words) w.word(v);
  w.raw(tail);
  return w.bytes();
}

// For a valid file the fault must still be ZoFault::none; only the offset goes unchecked.
struct Case {
  const char* what;
  Bytes bytes;
  int ok;
  ZoFault fault;
  uint32_t offset;  // where the fault lies (for a valid file: unused)
};

std::vector<Case> cases() {
  const Bytes old_h = header_old();
  const Bytes new_h = header_new();
  // Each name sits at its limit or one byte over it: 9 for the program, 63 for the picture.
  std::string name9(9, 'a'), name10(10, 'a'), name63(63, 'b'), name64(64, 'b');
  auto named = [](const std::string& program, const std::string& picture) {
    zo::Writer w;
    // These take 5 bytes, so the program name begins at offset 5. When it is empty its zero is at
    // 5 and the picture name begins at 6.
    w.word(0).word(479).byte(0);
    for (char c : program) w.byte(c);
    w.byte(0);
    for (char c : picture) w.byte(c);
    w.byte(0);
    return w.bytes();
  };
  // Many limits are tried from both sides. A stored coordinate is one more in size than the real
  // one, with the sign telling draw from move or up from down, which leaves 0 free to be a fault:
  // x 31999 is stored as 32000, and y 24000 as 24001 is the last value accepted. The offset is
  // that of the blamed value, not of its command: in {1, 24002} the command is at 3 and the fault
  // at 5. In the last case five words precede the zero, hence kNewHeader + 10.
  return {
      // sizes and header
      {"empty file", {}, 0, ZoFault::no_buffer, 0},
      {"3-byte old header", {0xC7, 0x00, 0x00}, 0, ZoFault::no_buffer, 0},
      {"4-byte old file: one byte left", {0xC7, 0x00, 0x00, 0x10}, 0, ZoFault::odd_byte, 3},
      {"5-byte colour 15", {0xDF, 0x01, 0x02, 0x10, 0x7D}, 1, ZoFault::none, 0},
      {"7-byte new, empty names and stream", {0, 0, 0xC7, 0, 0, 0, 0}, 1, ZoFault::none, 0},
      {"new header without charset", {0, 0, 0xC7, 0}, 0, ZoFault::header_cut, 4},
      {"new header without program name", {0, 0, 0xC7, 0, 0}, 0, ZoFault::program_name_cut, 5},
      {"new header without picture name", {0, 0, 0xC7, 0, 0, 0}, 0, ZoFault::picture_name_cut, 6},
      {"picture name cut", {0, 0, 0xC7, 0, 0, 0, 'a'}, 0, ZoFault::picture_name_cut, 7},
      {"height 200", file({}, {200}, {0, 0}), 0, ZoFault::bad_height, 0},
      {"height 478", file({}, {478}, {0, 0}), 0, ZoFault::bad_height, 0},
      {"height 349 old", file({}, {349}, {0, 0x01, 0x7D}), 1, ZoFault::none, 0},
      {"height 199 old", file({}, {199}, {0, 0x01, 0x7D}), 1, ZoFault::none, 0},
      {"new height 200", file({}, {0, 200}, {0, 0, 0}), 0, ZoFault::bad_height, 2},
      {"charset 2", file({}, {479}, {2, 0x01, 0x7D}), 1, ZoFault::none, 0},
      {"charset 3", file({}, {479}, {3, 0x01, 0x7D}), 0, ZoFault::bad_charset, 2},
      {"new charset 3", file({}, {0, 479}, {3, 0, 0}), 0, ZoFault::bad_charset, 4},
      {"program name 9", named(name9, ""), 1, ZoFault::none, 0},
      {"program name 10", named(name10, ""), 0, ZoFault::program_name_long, 5},
      {"picture name 63", named("", name63), 1, ZoFault::none, 0},
      {"picture name 64", named("", name64), 0, ZoFault::picture_name_long, 6},
      // colour commands
      {"colour 0", file(old_h, {32001}), 1, ZoFault::none, 0},
      {"colour 16 (32017)", file(old_h, {32017}), 0, ZoFault::bad_colour, 3},
      {"colour 32767", file(old_h, {32767}), 0, ZoFault::bad_colour, 3},
      // first words
      {"first word 0", file(old_h, {0, 5}), 0, ZoFault::first_word_zero, 3},
      {"draw at x 31999", file(old_h, {32000, 1}), 1, ZoFault::none, 0},
      {"move to x 32000", file(old_h, {-32001, 1}), 1, ZoFault::none, 0},
      {"first word -32002", file(old_h, {-32002, 1}), 0, ZoFault::first_word_low, 3},
      {"first word -32768", file(old_h, {-32768, 1}), 0, ZoFault::first_word_low, 3},
      // second words
      {"draw y 24000", file(old_h, {1, 24001}), 1, ZoFault::none, 0},
      {"draw negative y 24000", file(old_h, {1, -24001}), 1, ZoFault::none, 0},
      {"second word 24002", file(old_h, {1, 24002}), 0, ZoFault::second_word_range, 5},
      {"second word -24002", file(old_h, {1, -24002}), 0, ZoFault::second_word_range, 5},
      {"second word -32768", file(old_h, {-1, -32768}), 0, ZoFault::second_word_range, 5},
      {"second word 0 after draw", file(old_h, {1, 0}), 0, ZoFault::second_word_zero, 5},
      {"second word 0 after move", file(old_h, {-1, 0}), 0, ZoFault::second_word_zero, 5},
      {"move y 24000", file(old_h, {-1, 24001}), 1, ZoFault::none, 0},
      {"pair cut after first word", file(old_h, {5}), 0, ZoFault::pair_cut, 5},
      {"pair cut inside second word", file(old_h, {5}, {1}), 0, ZoFault::pair_cut, 5},
      // characters
      {"character code 32", file(old_h, {-1, -1}, {32}), 1, ZoFault::none, 0},
      {"character code 255", file(old_h, {-32001, -24001}, {255}), 1, ZoFault::none, 0},
      {"character code 31", file(old_h, {-1, -1}, {31}), 0, ZoFault::code_low, 7},
      {"character code byte missing", file(old_h, {-1, -1}), 0, ZoFault::code_cut, 7},
      // two characters from offset 3 leave the next command at offset 13
      {"command at odd offset read normally",
       zo::Writer(zo::Writer::old_format(479))
           .character(0, 0, 'A')
           .character(1, 1, 'B')
           .colour(0)
           .draw(5, 5)
           .bytes(),
       1, ZoFault::none, 0},
      {"fault at odd offset after a character",
       zo::Writer(zo::Writer::old_format(479))
           .character(0, 0, 'A')
           .character(1, 1, 'B')
           .colour(0)
           .word(0)
           .word(1)
           .bytes(),
       0, ZoFault::first_word_zero, 15},
      {"trailing byte", file(old_h, {32001, 1, 1}, {7}), 0, ZoFault::odd_byte, 9},
      {"trailing byte in new format", file(new_h, {32001}, {7}), 0, ZoFault::odd_byte,
       kNewHeader + 2},
      {"bad command late in the file", file(new_h, {1, 1, -1, 1, 32002, 0, 1}), 0,
       ZoFault::first_word_zero, kNewHeader + 10},
  };
}

TEST(Validation, EveryRule) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Loaded l(c.bytes);
    EXPECT_EQ(l.result, c.ok);
    // Checked for valid files too, so a fault left over from the case before would show up here.
    EXPECT_EQ(zo_fault, c.fault) << zo_fault_text();
    if (!c.ok) {
      EXPECT_EQ(zo_fault_offset, c.offset) << zo_fault_text();
      // Equality is allowed because a cut lies at the end of the file: the old header and the
      // single word 5 make 5 bytes, and the fault is at 5.
      EXPECT_LE(zo_fault_offset, c.bytes.size());
    }
  }
}

TEST(Validation, FileSizeClearedOnlyForTooShortFiles) {
  {
    // Three bytes cannot hold even the smallest file, and tstZo reports this by setting FileSize
    // to 0 as well as by its result.
    Loaded l({0xC7, 0x00, 0x00});
    EXPECT_EQ(FileSize, 0u);
  }
  {
    Loaded l({0xC8, 0x00, 0x00, 0x00});  // height 200: rejected later
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(FileSize, 4u);
  }
  {
    Loaded l({0xDF, 0x01, 0x02, 0x10, 0x7D});
    EXPECT_EQ(FileSize, 5u);
  }
  // Set by hand because Loaded gives a null Buffer only together with a size of 0. Here the size
  // looks fine, so the null pointer alone must cause the refusal, with a text of its own instead
  // of the one that quotes the length.
  Buffer = nullptr;
  FileSize = 100;
  EXPECT_EQ(tstZo(), 0);
  EXPECT_EQ(FileSize, 0u);
  EXPECT_EQ(zo_fault, ZoFault::no_buffer);
  EXPECT_STREQ(zo_fault_text(), "no file bytes in memory");
}

TEST(Validation, OldFormatSummary) {
  struct Screen {
    int height;
    const char* name;
  };
  // An old header has no names, so tstZo must supply the picture name from the height. The
  // literals go through CP1251 because the summary is held in that code page.
  const Screen screens[] = {
      {199, CP1251("Экран CGA")}, {349, CP1251("Экран EGA")}, {479, CP1251("Экран VGA")}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.height);
    // Three header bytes and one colour word make 5 bytes, so the stream begins at offset 3 and is
    // 2 bytes long.
    Loaded l(zo::Writer::old_format(s.height, 2).colour(15).bytes());
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(f_format, -1);
    EXPECT_EQ(f_ymax, s.height);
    EXPECT_EQ(f_nsym, 2);
    EXPECT_STREQ(f_program, CP1251("VOTM(старый формат)"));
    EXPECT_STREQ(f_name_r, s.name);
    EXPECT_EQ(f_numcom, 1);
    EXPECT_EQ(f_num_color, 1);
    EXPECT_EQ(Buffer_firstcmd, l.block.data() + 3);
    EXPECT_EQ(f_firstcmd, 2u);
  }
}

TEST(Validation, NewFormatSummary) {
  // "Дом" in code page 866 is 84 AE AC; in 1251 it is C4 EE EC.
  Loaded l(zo::Writer::new_format(349, 1, "GRAF", "\x84\xAE\xAC 1").bytes());
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(f_format, 0);
  EXPECT_EQ(f_ymax, 349);
  EXPECT_EQ(f_nsym, 1);
  EXPECT_STREQ(f_program, "GRAF");
  // The picture name is converted from 866 to 1251, unlike the program name.
  EXPECT_STREQ(f_name_r, CP1251("Дом 1"));
  EXPECT_EQ(f_numcom, 0);
  EXPECT_EQ(f_num_color, 0);
  EXPECT_EQ(f_firstcmd, 0u);
  // With no commands the stream start is one past the last byte: it may be compared but not read,
  // and f_firstcmd is 0 to match.
  EXPECT_EQ(Buffer_firstcmd, l.block.data() + l.block.size());
}

TEST(Validation, ProgramNameKeepsItsBytes) {
  // The program name is not converted: 866 bytes stay as they are.
  Loaded l(zo::Writer::new_format(479, 0, "\x84\xAE", "").bytes());
  ASSERT_EQ(l.result, 1);
  EXPECT_STREQ(f_program, "\x84\xAE");
}

TEST(Validation, CountsCommandsAndDifferentColours) {
  zo::Writer w = zo::Writer::old_format(479);
  // Colour 3 is repeated so that the two counters differ: three commands but two colours.
  w.colour(3).colour(3).colour(7);
  {
    Loaded l(w.bytes());
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(f_num_color, 2);
    EXPECT_EQ(f_numcom, 3);
  }
  // A character counts as one command although it takes two words and a byte, so this line adds
  // four.
  w.move(0, 0).draw(100, 100).draw_up(200, 200).character(10, 10, 'A');
  for (int i = 0; i < 16; ++i) w.colour(i);
  Loaded l(w.bytes());
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(f_numcom, 3 + 4 + 16);
  // The loop selects 3 and 7 again, so the total is 16 and not 18.
  EXPECT_EQ(f_num_color, 16);
}

TEST(Validation, FieldsWrittenBeforeAFailure) {
  // Header fields, names and the stream start are set before the stream is checked, and
  // the command count stops where the fault is.
  zo::Writer w = zo::Writer::new_format(199, 2, "ABC", "\xE0");  // 866 'р'
  // The colour, the move and the draw are the three commands counted; the word 0 after them is the
  // fault.
  w.colour(1).move(5, 5).draw(6, 6).word(0).word(1);
  Loaded l(w.bytes());
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(zo_fault, ZoFault::first_word_zero);
  EXPECT_EQ(f_format, 0);
  EXPECT_EQ(f_ymax, 199);
  EXPECT_EQ(f_nsym, 2);
  EXPECT_STREQ(f_program, "ABC");
  EXPECT_STREQ(f_name_r, CP1251("р"));
  // The height marker, height and charset take 5 bytes, "ABC" with its zero 4 and the one-letter
  // name with its zero 2, which makes 11.
  EXPECT_EQ(Buffer_firstcmd, l.block.data() + 11);
  // The stream length covers everything up to the end of the file, the faulty command included.
  EXPECT_EQ(f_firstcmd, uint32_t(l.block.size() - 11));
  EXPECT_EQ(f_numcom, 3);
  EXPECT_EQ(f_num_color, 0);  // counted only at the end of a valid pass
}

TEST(Validation, HeightSetBeforeCharsetFault) {
  // The height 349 is good and the charset 7 is not, so the pass stops at offset 2 with the height
  // already stored; a failure does not take it back.
  Loaded l(file({}, {349}, {7, 0x01, 0x7D}));
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(f_ymax, 349);
  EXPECT_EQ(f_format, -1);
}

TEST(Validation, ConvertsEveryPictureNameByte) {
  // The whole upper half of code page 866 in the name: converted byte for byte, same length.
  std::string name;
  // 80 to BE is 63 bytes, exactly the longest picture name allowed.
  for (int b = 0x80; b <= 0xBE; ++b) name += char(b);
  Loaded l(zo::Writer::new_format(479, 0, "", name).bytes());
  ASSERT_EQ(l.result, 1);
  // А..п move from 80..AF to C0..EF; the shades and frames B0..BE have no 1251 letter.
  std::string expected;
  for (int b = 0xC0; b <= 0xEF; ++b) expected += char(b);
  // One '?' for each of the 15 bytes B0 to BE; with the 48 letters before them the length is 63
  // again.
  expected += std::string(15, '?');
  EXPECT_EQ(std::string(f_name_r), expected);
  EXPECT_EQ(std::strlen(f_name_r), 63u);
}

TEST(Validation, PictureOver64KiB) {
  zo::Writer w = zo::Writer::new_format(479, 0, "BIG", "");
  int n = 0;
  while (w.size() < 200000) {
    // The remainders keep x below 32000 and y below 24000, so every command is within the limits
    // however far n grows. Each turn writes two commands, and n, raised by 2, is also the number
    // written so far.
    w.move(n % 32000, n % 24000).draw((n * 7) % 32000, (n * 3) % 24000);
    n += 2;
  }
  w.colour(5);
  {
    Loaded l(w.bytes());
    ASSERT_EQ(l.result, 1);
    // The one more is the colour command written after the loop.
    EXPECT_EQ(f_numcom, n + 1);
    EXPECT_EQ(f_num_color, 1);
    // The offset of the stream plus its length must give the whole file, which a 16-bit count
    // could not hold.
    EXPECT_EQ(f_firstcmd + uint32_t(Buffer_firstcmd - l.block.data()), w.size());
  }
  // A fault far beyond the first 64 KiB is found and placed.
  uint32_t at = uint32_t(w.size());
  w.word(1).word(24002);
  Loaded l(w.bytes());
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(zo_fault, ZoFault::second_word_range);
  EXPECT_EQ(zo_fault_command, at);
  EXPECT_EQ(zo_fault_offset, at + 2);
}

TEST(Validation, FaultTexts) {
  struct Text {
    Bytes bytes;
    const char* text;
  };
  // The texts mostly place a fault by its command. In {32001, 1, 0} the colour takes offsets 3 and
  // 4, so the text names the command at 5 although the zero word is at 7. The character case gives
  // both places: the command at 3 and its code byte at 7.
  const Text texts[] = {
      {{0xC7, 0, 0}, "the file is 3 bytes long, shorter than the smallest header (4 bytes)"},
      {file({}, {200}, {0, 0}), "the screen height code at offset 0 is 200, not 199, 349 or 479"},
      {file(header_old(), {32001, 0, 5}), "the first word of the command at offset 5 is 0"},
      {file(header_old(), {32001, 1, 0}), "the second word of the command at offset 5 is 0"},
      {file(header_old(), {-1, -1}, {31}),
       "the code byte at offset 7 of the character command at offset 3 is 31, below 32"},
      {file(header_old(), {1, 1}, {9}),
       "a single byte is left at offset 7 where a command would begin"},
      {file(header_old(), {32017}),
       "the colour command at offset 3 is 32017, a colour index above 15"},
  };
  for (const Text& t : texts) {
    Loaded l(t.bytes);
    EXPECT_EQ(l.result, 0);
    EXPECT_STREQ(zo_fault_text(), t.text);
  }
  // Follows a row of rejected files to show that a valid one clears the fault they left.
  Loaded ok({0xDF, 0x01, 0x02, 0x10, 0x7D});
  EXPECT_EQ(zo_fault, ZoFault::none);
}

TEST(Validation, NeverTouchesBufferOrBlock) {
  // A marker value: Loaded does not write hglb, so any change would come from tstZo.
  hglb = 42;
  Loaded l(file(header_old(), {1, 1, 0}));
  // The stream ends in a word 0, so Buffer must still point at the block after a file that does
  // not validate.
  EXPECT_EQ(Buffer, l.block.data());
  EXPECT_EQ(hglb, 42u);
  // hglb is a global that outlives this test, so the marker is removed again.
  hglb = 0;
}

}  // namespace
