// The text form of pictures: small texts and the exact bytes they build, the errors of bad
// texts with their places, and the printed form of bytes that need escapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "offscreen/offscreen.h"
#include "zotext/zo_text.h"
#include "zowrite.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes plain ints so the hex values in the tables need no casts. Each is cut to its low eight
// bits, so an entry above 255 would wrap without a word.
Bytes bytes_of(std::initializer_list<int> list) {
  Bytes b;
  for (int v : list) b.push_back(uint8_t(v));
  return b;
}

// One text and the bytes it must build. The label in what is printed through SCOPED_TRACE, so a
// failure names its case rather than a place in the table.
struct TextCase {
  const char* what;
  std::string text;
  Bytes bytes;
};

// New-format header for VGA with empty names, as bytes.
Bytes vga_empty() { return zo::Writer::new_format(zo::kVga, 0, "", "").bytes(); }
// Takes the header by value and appends the commands to that copy. The tail comes from a
// default-made Writer, which must hold commands alone: a header in it would land in the middle of
// the stream.
Bytes with(Bytes head, const zo::Writer& tail) {
  head.insert(head.end(), tail.bytes().begin(), tail.bytes().end());
  return head;
}

// Heights are low byte first: 479 is 0x1DF, so DF 01. A colour is stored one higher, 15 as 0x10
// and 0 as 0x01. The old-format lists all end in 0x7D, for which the text has no line. Program
// names are encoded in Windows-1251 (Мой is CC EE E9), but picture names and character letters in
// CP866 (Я is 9F). The byte-order mark is a literal of its own because the f of "format" is a hex
// digit and would join the \xBF escape.
std::vector<TextCase> text_cases() {
  return {
      {"old header, one colour", "format old\nheight 479\ncharset 2\ncolour 15\n",
       bytes_of({0xDF, 0x01, 0x02, 0x10, 0x7D})},
      {"new header, empty names and stream", "format new\nheight 199\n",
       bytes_of({0, 0, 0xC7, 0, 0, 0, 0})},
      {"height words and charset 1", "format new\nheight ega\ncharset 1\n",
       bytes_of({0, 0, 0x5D, 0x01, 1, 0, 0})},
      {"cga word", "format old\nheight CGA\ncolour 0\n", bytes_of({0xC7, 0, 0, 0x01, 0x7D})},
      {"quoted names", "format new\nheight 349\nprogram \"RZ\"\nname \"Дом\"\n",
       zo::Writer::new_format(zo::kEga, 0, "RZ", zo::cp866("Дом")).bytes()},
      {"plain names, spaces around and a comment",
       "format new\nheight 479\nprogram   Мой RZ  # c\n"
       "name  Дом на горе\t\n",
       zo::Writer::new_format(zo::kVga, 0, "\xCC\xEE\xE9 RZ", zo::cp866("Дом на горе")).bytes()},
      {"escapes in names",
       "format new\nheight 479\nprogram \"a\\\"b\\\\\\x98\"\nname \"\\x01\\x7f\\xff#\"\n",
       zo::Writer::new_format(zo::kVga, 0, "a\"b\\\x98", "\x01\x7f\xff#").bytes()},
      {"longest names",
       "format new\nheight 479\nprogram \"123456789\"\nname \"" + std::string(63, 'n') + "\"\n",
       zo::Writer::new_format(zo::kVga, 0, "123456789", std::string(63, 'n')).bytes()},
      {"colour boundaries", "format new\nheight 479\ncolour 0\ncolor 15\n",
       with(vga_empty(), zo::Writer().colour(0).colour(15))},
      {"move boundaries", "format new\nheight 479\nmove 0 0\nmove 32000 24000\n",
       with(vga_empty(), zo::Writer().move(0, 0).move(32000, 24000))},
      {"draw boundaries", "format new\nheight 479\ndraw 0 0\ndraw 31999 24000\n",
       with(vga_empty(), zo::Writer().draw(0, 0).draw(31999, 24000))},
      {"draw with a negative second word", "format new\nheight 479\ndraw 5 -0\ndraw 7 -24000\n",
       with(vga_empty(), zo::Writer().draw_up(5, 0).draw_up(7, 24000))},
      {"character by code, by letter and both",
       "format new\nheight 479\nchar 0 0 32\n"
       "char 32000 24000 'Я'\nchar 1 2 255 '\\xff'\nchar 3 4 '\\''\nchar 5 6 92 '\\\\'\n",
       with(vga_empty(), zo::Writer()
                             .character(0, 0, 32)
                             .character(32000, 24000, 0x9F)
                             .character(1, 2, 255)
                             .character(3, 4, '\'')
                             .character(5, 6, '\\'))},
      {"any amount of space, tabs, CR LF, blank lines and comments",
       "  # heading\r\n\r\nformat\tnew   \r\n height   479#vga\r\n\n  move\t1    2  # m\r\ndraw 3 "
       "4",
       with(vga_empty(), zo::Writer().move(1, 2).draw(3, 4))},
      {"a byte-order mark first",
       "\xEF\xBB\xBF"
       "format old\nheight 199\ncolour 0\n",
       bytes_of({0xC7, 0, 0, 0x01, 0x7D})},
      {"header items in any order after the format",
       "format new\nname N\ncharset 2\nheight 479\n"
       "program P\n",
       zo::Writer::new_format(zo::kVga, 2, "P", "N").bytes()},
      {"offset comments as dump writes them",
       "format old                  # 0\n"
       "height 479                  # 0\ncharset 0                   # 2\n"
       "colour 1                    # 3\n",
       bytes_of({0xDF, 0x01, 0, 0x02, 0x7D})},
  };
}

// Runs each case both ways: text to bytes against the table, then bytes to text and back to bytes.
// The second trip compares bytes, not texts, because a dump adds a heading and offset comments
// that the case's own text need not have.
TEST(ZoText, TextsBuildTheirBytes) {
  for (const auto& c : text_cases()) {
    SCOPED_TRACE(c.what);
    Bytes got;
    ZoTextError error;
    // An ASSERT leaves the whole test, so the cases after a text that fails to build are not run.
    // The steps below need the built bytes.
    ASSERT_TRUE(zo_build_bytes(c.text, got, error))
        << error.line << ":" << error.column << ": " << error.message;
    EXPECT_EQ(got, c.bytes);
    // The verdict serves twice: it shows that an independent check accepts the built picture, and
    // it is an input of the dump below.
    offscreen::Verdict v = offscreen::check(got);
    EXPECT_TRUE(v.valid) << v.text;
    // And what dump makes of those bytes builds them again.
    Bytes again;
    std::string dumped = zo_dump_text(got, v);
    ASSERT_TRUE(zo_build_bytes(dumped, again, error)) << dumped << error.message;
    EXPECT_EQ(again, got) << dumped;
  }
}

// Lines and columns count from 1, and columns count characters, not bytes: in "name Дом €" the €
// is at column 10, though each Cyrillic letter takes two bytes in UTF-8. The text is a C string,
// so it ends at its first zero byte; a zero in a name has to be written as the escape \x00.
struct ErrorCase {
  const char* text;
  int line, column;
  const char* message;  // a part of the message
};

// Checks the place as well as the wording, since the place is what leads a user to the mistake.
// The message is matched only in part, so words around the quoted part may change without touching
// the table.
TEST(ZoText, BadTextsAreToldWithTheirPlace) {
  const ErrorCase cases[] = {
      {"", 1, 1, "no 'format old' or 'format new' line"},
      {"# only a comment\n", 1, 1, "no 'format old' or 'format new'"},
      {"height 479\n", 1, 1, "expected 'format old' or 'format new' before 'height'"},
      {"format odd\n", 1, 8, "expected old or new, found 'odd'"},
      {"format new\n", 1, 1, "no 'height' line"},
      {"format new\ncolour 1\n", 2, 1, "no 'height' line"},
      {"format new\nheight 480\n", 2, 8, "480 is not one of 199"},
      {"format new\nheight 479\nheight 199\n", 3, 1, "a second 'height' line; the first is line 2"},
      {"format new\nheight 479\ncharset 3\n", 3, 9, "out of range: expected 0..2"},
      {"format old\nheight 479\nname \"x\"\n", 3, 1, "an old-format picture has no names"},
      {"format old\nheight 479\n", 1, 1, "needs at least one command"},
      {"format new\nheight 479\nprogram \"1234567890\"\n", 3, 9, "10 bytes long: at most 9"},
      {"format new\nheight 479\nname \"abc\n", 3, 6,
       "the closing \" of the picture name is missing"},
      {"format new\nheight 479\nname \"ab\\q\"\n", 3, 9, "expected an escape"},
      {"format new\nheight 479\nname \"ab\\x0\"\n", 3, 9, "expected an escape"},
      {"format new\nheight 479\nname \"a\\x00b\"\n", 3, 6, "holds a zero byte"},
      {"format new\nheight 479\nname Дом €\n", 3, 10, "'€' has no code in the code page"},
      {"format new\nheight 479\nprogram \"\xA4\"\n", 3, 10, "not UTF-8"},
      {"format new\nheight 479\n\n\ncolour 16\n", 5, 8,
       "the colour index is 16, out of range: expected 0..15"},
      {"format new\nheight 479\ncolour 1 2\n", 3, 10, "expected the end of the line, found '2'"},
      {"format new\nheight 479\ncolour x\n", 3, 8, "expected the colour index (0..15), found 'x'"},
      {"format new\nheight 479\ndraw 32000 0\n", 3, 6,
       "x of the draw is 32000, out of range: expected 0..31999"},
      {"format new\nheight 479\nmove 32001 0\n", 3, 6, "x of the move is 32001"},
      {"format new\nheight 479\nmove 1 24001\n", 3, 8, "y of the move is 24001"},
      {"format new\nheight 479\nmove 1 -2\n", 3, 8,
       "expected y of the move (0..24000), found '-2'"},
      {"format new\nheight 479\nchar 1 -2 65\n", 3, 8, "expected y of the character"},
      {"format new\nheight 479\ndraw 1 2x\n", 3, 8, "expected y of the draw"},
      {"format new\nheight 479\ndraw 1 99999999999999999999\n", 3, 8, "out of range"},
      {"format new\nheight 479\nchar 1 2 31\n", 3, 10,
       "the character code is 31, out of range: expected 32..255"},
      {"format new\nheight 479\nchar 1 2 256\n", 3, 10, "the character code is 256"},
      {"format new\nheight 479\nchar 1 2 '\\x1f'\n", 3, 10, "the character code is 31"},
      {"format new\nheight 479\nchar 1 2 'ab'\n", 3, 10, "one character between the quotes"},
      {"format new\nheight 479\nchar 1 2 65 'B'\n", 3, 10,
       "the code 65 and the character (code 66) disagree"},
      {"format new\nheight 479\nchar 1 2\n", 3, 9,
       "expected the character code (32..255), found the end"},
      {"format new\nheight 479\nmove 1 2\nheight 199\n", 4, 1,
       "belongs to the header, before the first command (line 3)"},
      {"format new\nheight 479\njump 1 2\n", 3, 1, "unknown keyword 'jump'"},
      {"format new\nheight 479\n12 3\n", 3, 1, "expected a keyword"},
      {"format new\nheight 479\n\x01\xFF\n", 3, 1,
       "found '?"
       "?'"},
      {"format new\nheight 479\nmove 1 2 Дом\n", 3, 10, "found 'Дом'"},
      {"format new\nheight 479\nfault at offset 5: x\n", 3, 1, "a faulty picture is not built"},
      {"format new\nheight 479\nname Домик\ncolour 99\n", 4, 8, "out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with bytes in it, so the emptiness check below proves that a failed build clears its
    // output; an empty vector would pass even if the build never touched it.
    Bytes got{1, 2, 3};
    ZoTextError error;
    // EXPECT rather than ASSERT, so one wrong case does not hide the results of the rest.
    EXPECT_FALSE(zo_build_bytes(c.text, got, error));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_EQ(error.column, c.column) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

// The number after # is the byte offset where the item starts. The program name starts at 5 and
// takes four bytes and one more, so the picture name starts at 10; characters take five bytes (16
// to 21 to 26) and the draw four, which gives the 30 of the heading. Byte 0x98 has no character in
// Windows-1251 and comes out as \x98. The comments line up by characters, not bytes, so the
// Cyrillic name is padded like the others. The upward draw to zero must keep its sign, as "-0".
TEST(ZoText, DumpWritesNamesReadablyAndEscapesWhatHasNoCharacter) {
  Bytes b = zo::Writer::new_format(zo::kVga, 1, "A\x98\"\\", "\x84\xAE\xAC\x09\xFF")
                .character(10, 20, 0x7F)
                .character(11, 21, 0x27)
                .draw_up(3, 0)
                .bytes();
  offscreen::Verdict v = offscreen::check(b);
  ASSERT_TRUE(v.valid);
  EXPECT_EQ(zo_dump_text(b, v),
            "# ZO picture of 30 bytes\n"
            "format new                  # 0\n"
            "height 479                  # 2\n"
            "charset 1                   # 4\n"
            "program \"A\\x98\\\"\\\\\"         # 5\n"
            "name \"Дом\\x09\\xff\"          # 10\n"
            "char 10 20 127 '\\x7f'       # 16\n"
            "char 11 21 39 '\\''          # 21\n"
            "draw 3 -0                   # 26\n");
}

// The text goes out in pieces of whole lines while the bytes are walked, none much longer
// than some tens of kilobytes, and stops as soon as the sink stops it: `dump | head -1` of a
// large picture ends at once and holds little.
TEST(ZoText, DumpGoesOutInPiecesOfWholeLinesAndStopsWhenTheSinkDoes) {
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "RZ", "pieces");
  // Every coordinate stays in range: x reaches 19999 for moves and 20000 for draws, and y stays
  // below 480. The product is taken before the remainder, so i = 300 gives a move to 300 300 and a
  // draw to 301 120.
  for (int i = 0; i < 20000; ++i) w.move(i, i % 480).draw(i + 1, 2 * i % 480);
  Bytes ends_badly = w.bytes();
  ends_badly.push_back(0);  // a single byte where a command would begin
  // Both streams must obey the same rules, so the stray last byte may not change how the text is
  // cut or stopped.
  for (const Bytes& b : {w.bytes(), ends_badly}) {
    offscreen::Verdict v = offscreen::check(b);
    const std::string whole = zo_dump_text(b, v);
    ASSERT_GT(whole.size(), 1u << 20) << "enough text for many pieces";
    std::string joined;
    size_t pieces = 0, longest = 0;
    // The result is true when the sink took every piece, and false in the second run below, where
    // it refuses one.
    EXPECT_TRUE(zo_dump_lines(b, v, b.size(), [&](std::string_view piece) {
      EXPECT_FALSE(piece.empty());
      EXPECT_EQ(piece.back(), '\n') << "a piece of whole lines";
      joined += piece;
      ++pieces;
      longest = std::max(longest, piece.size());
      return true;
    }));
    // No text may be lost, doubled or reordered at the joins between pieces.
    EXPECT_EQ(joined, whole);
    // Follows from the size limit too: more than 1 MiB in pieces of at most 64 KiB needs at least
    // 17 of them.
    EXPECT_GT(pieces, 10u);
    EXPECT_LE(longest, 64u << 10);

    size_t calls = 0;
    // Refuses the very first piece. As the run above took more than ten, a count of one shows that
    // the walk stopped there and not at the end of the text.
    EXPECT_FALSE(zo_dump_lines(b, v, b.size(), [&](std::string_view) {
      ++calls;
      return false;
    }));
    EXPECT_EQ(calls, 1u) << "nothing more is made once the sink stops";
  }
}

}  // namespace
