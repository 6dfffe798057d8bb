// The names of dropped and chosen files as the program gets them: URI lists decoded, other
// machines' files and broken URIs left out, names in code page 1251 when it holds them.
#include "platform/user/desktop_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/host_name.h"

namespace {

using Names = std::vector<std::string>;

// One row of the table: `what` names the row in a failure's trace, and an empty `files` means that
// the whole drop yields nothing.
struct DropCase {
  const char* what;
  std::string text;  // as the desktop hands it over
  Names files;       // as the program gets them
};

// A URI is either decoded whole or left out, so no row expects a half-decoded name. In the row of
// mixed hex digits %20 gives a space, %2f and %2F both give a slash and %41 gives A. The change to
// code page 1251 applies to the decoded bytes: %D0%9F is first the two UTF-8 bytes of П and then
// one byte of 1251.
const DropCase drop_cases[] = {
    {"nothing dropped", "", {}},
    {"a file: URI without a host", "file:///tmp/a.zo", {"/tmp/a.zo"}},
    {"a file: URI of localhost", "file://localhost/tmp/a.zo", {"/tmp/a.zo"}},
    {"another machine's file", "file://elsewhere.invalid/tmp/a.zo", {}},
    {"a host and no path", "file://localhost", {}},
    {"escapes in the host are not decoded", "file://local%68ost/tmp/a.zo", {}},
    {"a plain absolute path", "/tmp/a.zo", {"/tmp/a.zo"}},
    {"a plain path is not percent-decoded", "/tmp/a%20b.zo", {"/tmp/a%20b.zo"}},
    {"escapes decoded, either case of hex digit",
     "file:///tmp/a%20b%2fc%2F%41.zo",
     {"/tmp/a b/c/A.zo"}},
    {"an escaped control character is kept", "file:///tmp/a%01.zo", {"/tmp/a\x01.zo"}},
    {"an encoded zero byte", "file:///tmp/a%00.zo", {}},
    {"a percent sign at the end", "file:///tmp/a.zo%", {}},
    {"an escape cut short", "file:///tmp/a.zo%2", {}},
    {"an escape with one hex digit", "file:///tmp/a%2.zo", {}},
    {"an escape with a letter past F", "file:///tmp/a%G1.zo", {}},
    {"a relative path", "tmp/a.zo", {}},
    {"a file: URI with one slash", "file:/tmp/a.zo", {}},
    {"another scheme", "http://localhost/tmp/a.zo", {}},
    {"several URIs, one a line, in order",
     "file:///tmp/a.zo\nfile:///tmp/b.zo\n/tmp/c.zo\n",
     {"/tmp/a.zo", "/tmp/b.zo", "/tmp/c.zo"}},
    {"CR LF between lines", "file:///tmp/a.zo\r\nfile:///tmp/b.zo\r\n", {"/tmp/a.zo", "/tmp/b.zo"}},
    {"the last line without its line break",
     "file:///tmp/a.zo\r\n/tmp/b.zo",
     {"/tmp/a.zo", "/tmp/b.zo"}},
    {"comments and empty lines are skipped",
     "# from the file manager\r\n\r\n\nfile:///tmp/a.zo\n#file:///tmp/b.zo\n",
     {"/tmp/a.zo"}},
    {"the lines left out leave the others",
     "file://elsewhere.invalid/tmp/a.zo\nfile:///tmp/b%00.zo\nhttp://x/c.zo\n/tmp/d.zo",
     {"/tmp/d.zo"}},
    {"Cyrillic escapes in code page 1251",
     "file:///tmp/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82.zo",
     {CP1251("/tmp/Привет.zo")}},
    {"a Cyrillic plain path in code page 1251", "/tmp/Привет.zo", {CP1251("/tmp/Привет.zo")}},
    {"a name 1251 cannot hold stays UTF-8", "file:///tmp/%E6%97%A5.zo", {"/tmp/\u65E5.zo"}},
    {"non-UTF-8 bytes stay as they are", "file:///tmp/%FF%CF.zo", {"/tmp/\xFF\xCF.zo"}},
};

// Whole lists are compared, so a name too many, a name missing or a changed order fails the row.
TEST(DroppedFiles, TakeTheLocalFilesOfAUriList) {
  for (const DropCase& c : drop_cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(win::dropped_files(c.text), c.files);
  }
}

// This case stands outside the table because the host name is known only at run time.
TEST(DroppedFiles, TakeFileUrisWithThisMachinesName) {
  const std::string host = machine::host_name_in_uris();
  if (host.empty()) GTEST_SKIP() << "no host name in this system's file: URIs";
  // A slash would end the host early: of "a/b" only "a" would be the host, and "/b" would go to
  // the path.
  if (host.find('/') != std::string::npos) GTEST_SKIP() << "no usable host name";
  EXPECT_EQ(win::dropped_files("file://" + host + "/tmp/a%20b.zo"), Names{"/tmp/a b.zo"});
  // A longer name that starts with this one is another machine.
  EXPECT_EQ(win::dropped_files("file://" + host + "x/tmp/a.zo"), Names{});
}

struct NameCase {
  const char* what;
  std::string utf8;     // as the file system names it
  std::string program;  // as the program holds it
};

// A name is converted whole or not at all. The euro sign's three UTF-8 bytes become the one byte
// 0x88, but a single U+65E5 after four Cyrillic letters leaves those letters in UTF-8 too.
// Malformed input must come back unchanged: a lenient decoder would turn C0 AF into a slash, and
// so name another path.
const NameCase name_cases[] = {
    {"ASCII as it is", "/tmp/a b?.zo", "/tmp/a b?.zo"},
    {"Cyrillic in code page 1251", "/tmp/Ёлка №2.zo", CP1251("/tmp/Ёлка №2.zo")},
    {"the euro sign of 1251", "/tmp/\u20AC.zo", "/tmp/\x88.zo"},
    {"one character outside 1251 keeps the whole name UTF-8", "/tmp/Ёлка\u65E5.zo",
     "/tmp/Ёлка\u65E5.zo"},
    {"the replacement character has no byte in 1251", "/tmp/\uFFFD.zo", "/tmp/\uFFFD.zo"},
    {"a stray byte", "/tmp/\xFF.zo", "/tmp/\xFF.zo"},
    {"1251 bytes that are no UTF-8", "/tmp/\xCF\xF0.zo", "/tmp/\xCF\xF0.zo"},
    {"a sequence cut short at the end", "/tmp/\xD0", "/tmp/\xD0"},
    {"an overlong slash", "/tmp/\xC0\xAF.zo", "/tmp/\xC0\xAF.zo"},
    {"a surrogate", "/tmp/\xED\xA0\x80.zo", "/tmp/\xED\xA0\x80.zo"},
};

TEST(NameForProgram, UsesCodePage1251OnlyWhenItHoldsTheWholeName) {
  for (const NameCase& c : name_cases) {
    SCOPED_TRACE(c.what);
    // The comparison is of bytes, so the same letters in the other encoding do not pass.
    EXPECT_EQ(win::name_for_program(c.utf8), c.program);
  }
}

}  // namespace
