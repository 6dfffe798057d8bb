// Opening files from the command line and through the open dialog: what each kind of file
// leads to — messages, beeps, the cursor, the caption and the picture kept or dropped —
// and the open dialog's own memory of filter and path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "case_name.h"
#include "picture/open.h"
#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel.h"
#include "platform/user/commdlg.h"
#include "platform/user/cursor.h"
#include "shell_support.h"

namespace {

const char* const no_memory_text = CP1251("Мало памяти для буфера файла");
const char* const error_caption = CP1251("RoRezivi: Ошибка");

// A file the system reports as 4096 bytes long that gives only a few bytes when read.
const char* const short_read_file = "/sys/devices/system/cpu/online";

enum class Kind { valid, invalid, missing, empty, directory, short_read, too_long, no_memory };
enum class Message { none, cannot_read, no_memory, invalid };
enum class Record { loaded, kept, empty };

struct FileCase {
  const char* what;
  Kind kind;
  Message message;
  Record record;  // after the dialog; on the command line nothing was loaded before
};

const FileCase file_cases[] = {
    {"valid picture", Kind::valid, Message::none, Record::loaded},
    {"not a ZO file", Kind::invalid, Message::invalid, Record::empty},
    {"missing file", Kind::missing, Message::cannot_read, Record::kept},
    {"empty file", Kind::empty, Message::invalid, Record::empty},
    {"a directory", Kind::directory, Message::cannot_read, Record::kept},
    {"shorter than its length", Kind::short_read, Message::cannot_read, Record::empty},
    {"length beyond 32 bits", Kind::too_long, Message::no_memory, Record::empty},
    {"no memory for it", Kind::no_memory, Message::no_memory, Record::empty},
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class Opening : public ShellTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  // The file of the case; its title is the part after the last '/'.
  std::string make_file(Kind kind) {
    switch (kind) {
      case Kind::valid: return write("case.zo", sample_picture(zo::kEga));
      case Kind::invalid: return write_bytes("case.zo", std::string("\xC7\x01\x07\x00", 4));
      case Kind::missing: return path("case.zo");
      case Kind::empty: return write_bytes("case.zo", "");
      case Kind::directory:
        std::filesystem::create_directories(path("case.zo"));
        return path("case.zo");
      case Kind::short_read: {
        struct stat st {};
        if (::stat(short_read_file, &st) != 0 || st.st_size != 4096) return {};
        return short_read_file;
      }
      case Kind::too_long: {
        std::string p = write_bytes("case.zo", "");
        std::filesystem::resize_file(p, 5ull << 30);  // sparse: takes no room
        return p;
      }
      case Kind::no_memory: {
        zo::Writer big = sample_picture(zo::kEga);
        for (int i = 0; i < 400; ++i) big.draw(i * 10, i * 10);
        kernel::set_alloc_limit(1000);  // the small previous picture still fits
        return write("case.zo", big);
      }
    }
    return {};
  }

  static std::string title_of(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }

  // What a paint drew: line commands appear only when a picture was painted.
  static bool drew_picture(const win::PaintRecord& p) {
    return p.trace.find("\nL ") != std::string::npos || p.trace.rfind("L ", 0) == 0;
  }
};

TEST_P(Opening, FromTheCommandLine) {
  const FileCase& c = GetParam();
  std::string file = make_file(c.kind);
  if (file.empty()) GTEST_SKIP() << "no file that reads shorter than its length here";

  run(file);

  if (c.message == Message::none) {
    EXPECT_TRUE(user->boxes().empty());
    EXPECT_EQ(user->caption(), "RoRezivi - " + file);
    EXPECT_STREQ(nameoffile, file.c_str());
    EXPECT_EQ(FileSize, std::filesystem::file_size(file));
    EXPECT_NE(Buffer, nullptr);
    return;
  }
  ASSERT_EQ(user->boxes().size(), 1u);
  const win::BoxRecord& box = user->boxes()[0];
  switch (c.message) {
    case Message::cannot_read: EXPECT_EQ(box.text, named(no_exist_f, file)); break;
    case Message::no_memory: EXPECT_EQ(box.text, no_memory_text); break;
    case Message::invalid: EXPECT_EQ(box.text, named(format_error_f, file)); break;
    case Message::none: break;
  }
  EXPECT_EQ(box.caption, error_caption);
  EXPECT_TRUE(box.stop_icon());
  EXPECT_EQ(box.owner, 0u);  // the window does not exist yet
  EXPECT_EQ(box.beep_before, c.message != Message::cannot_read);
  EXPECT_EQ(user->beeps().size(), c.message != Message::cannot_read ? 1u : 0u);
  EXPECT_EQ(user->caption(), "RoRezivi");
  EXPECT_EQ(user->captions().size(), 1u);
  EXPECT_EQ(FileSize, 0u);
  EXPECT_EQ(Buffer, nullptr);

  // The previous cursor is back before the box; a file that could not be opened at all
  // never showed the hourglass.
  std::string before_box = user->sequence("cursor box");
  before_box = before_box.substr(0, before_box.find("box") + 3);
  if (c.kind == Kind::missing || c.kind == Kind::directory) {
    EXPECT_EQ(before_box, "box");
  } else {
    EXPECT_EQ(before_box, "cursor cursor box");
    ASSERT_GE(user->cursors().size(), 2u);
    EXPECT_EQ(user->cursors()[0], IDC_WAIT);
    EXPECT_EQ(user->cursors()[1], IDC_ARROW);
  }
}

TEST_P(Opening, ThroughTheDialogOverAnotherPicture) {
  const FileCase& c = GetParam();
  write("previous.zo", sample_picture(zo::kVga));
  std::string previous = "previous.zo";  // relative, as typed in the folder
  enter_folder();
  std::string file = make_file(c.kind);
  if (file.empty()) GTEST_SKIP() << "no file that reads shorter than its length here";
  std::string title = title_of(file);

  user->trace_paints();
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(file, 1);
  user->next_message_box().expose();  // the window is repainted behind the box
  run(previous);

  ASSERT_EQ(user->open_dialogs().size(), 1u);
  switch (c.record) {
    case Record::loaded:
      EXPECT_EQ(user->caption(), "RoRezivi - " + title);
      EXPECT_STREQ(nameoffile, title.c_str());
      EXPECT_EQ(FileSize, std::filesystem::file_size(file));
      break;
    case Record::kept:
      EXPECT_EQ(user->caption(), "RoRezivi - " + previous);
      EXPECT_EQ(FileSize, std::filesystem::file_size(previous));
      EXPECT_NE(Buffer, nullptr);
      break;
    case Record::empty:
      EXPECT_EQ(user->caption(), "RoRezivi");
      EXPECT_EQ(FileSize, 0u);
      EXPECT_EQ(Buffer, nullptr);
      break;
  }

  if (c.message == Message::none) {
    EXPECT_TRUE(user->boxes().empty());
  } else {
    ASSERT_EQ(user->boxes().size(), 1u);
    const win::BoxRecord& box = user->boxes()[0];
    switch (c.message) {
      case Message::cannot_read: EXPECT_EQ(box.text, named(no_exist_f, file)); break;
      case Message::no_memory: EXPECT_EQ(box.text, no_memory_text); break;
      case Message::invalid: EXPECT_EQ(box.text, named(format_error_f, title)); break;
      case Message::none: break;
    }
    EXPECT_EQ(box.caption, error_caption);
    EXPECT_TRUE(box.stop_icon());
    EXPECT_EQ(box.owner, user->main_window());
    EXPECT_EQ(box.beep_before, c.message != Message::cannot_read);

    // Behind the box the picture is whole or gone, never half loaded.
    size_t during = 0;
    for (const auto& e : user->events())
      if (e.kind == "paint") during = e.index;
      else if (e.kind == "/box") break;
    ASSERT_GE(during, 1u);
    EXPECT_EQ(drew_picture(user->paints()[during]), c.record == Record::kept);

    // After a file was opened the hourglass stays until the box has been closed.
    if (c.kind != Kind::missing && c.kind != Kind::directory) {
      std::string seq = user->sequence("cursor box /box open /open");
      EXPECT_NE(seq.find("/open cursor box /box cursor"), std::string::npos) << seq;
    }
  }
  // Whatever happened, the window is painted again afterwards.
  const auto& last = user->paints().back();
  EXPECT_EQ(drew_picture(last), c.record != Record::empty);
}

INSTANTIATE_TEST_SUITE_P(Files, Opening, ::testing::ValuesIn(file_cases), testnames::ByWhat());

using OpenDialog = ShellTest;

TEST_F(OpenDialog, RecordAsTheProgramFillsIt) {
  user->key('O', win::KEY_CTRL);
  run("");
  ASSERT_EQ(user->open_dialogs().size(), 1u);
  const win::OpenRecord& r = user->open_dialogs()[0];
  EXPECT_EQ(r.owner, user->main_window());
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].text, "Zo files (*.zo)");
  EXPECT_EQ(r.filters[0].pattern, "*.zo");
  EXPECT_EQ(r.filters[1].text, "All files (*.*)");
  EXPECT_EQ(r.filters[1].pattern, "*.*");
  EXPECT_EQ(r.filter_index, 1u);
  EXPECT_EQ(r.initial_file, "");
  EXPECT_EQ(r.initial_dir, "");
  EXPECT_EQ(r.title, "");
  EXPECT_EQ(r.flags, 6148u);
}

TEST_F(OpenDialog, CancelKeepsPictureCaptionAndFilterButRepaints) {
  std::string first = write("first.zo", sample_picture(zo::kEga));
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(first, 2);
  user->snapshot("loaded");
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().cancel();
  user->snapshot("cancelled");
  user->key('O', win::KEY_CTRL);
  run("");

  ASSERT_EQ(user->snapshots().size(), 2u);
  EXPECT_EQ(user->snapshots()[1].caption, "RoRezivi - first.zo");
  EXPECT_EQ(user->snapshots()[1].paints, user->snapshots()[0].paints + 1);
  EXPECT_TRUE(user->boxes().empty());
  EXPECT_EQ(FileSize, std::filesystem::file_size(first));
  ASSERT_EQ(user->open_dialogs().size(), 3u);
  EXPECT_EQ(user->open_dialogs()[1].filter_index, 2u);
  EXPECT_EQ(user->open_dialogs()[2].filter_index, 2u);
  // Each dialog starts with the last chosen full path.
  EXPECT_EQ(user->open_dialogs()[1].initial_file, first);
  EXPECT_EQ(user->open_dialogs()[2].initial_file, first);
  EXPECT_EQ(nFilInd, 2u);
}

TEST_F(OpenDialog, FilterIndexFollowsTheLastSuccessfulChoice) {
  std::string a = write("a.zo", sample_picture(zo::kEga));
  std::string b = write("b.zo", sample_picture(zo::kCga));
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(a, 2);
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(b, 1);
  user->key('O', win::KEY_CTRL);
  run("");
  ASSERT_EQ(user->open_dialogs().size(), 3u);
  EXPECT_EQ(user->open_dialogs()[0].filter_index, 1u);
  EXPECT_EQ(user->open_dialogs()[1].filter_index, 2u);
  EXPECT_EQ(user->open_dialogs()[2].filter_index, 1u);
  EXPECT_EQ(user->open_dialogs()[2].initial_file, b);
  EXPECT_EQ(user->caption(), "RoRezivi - b.zo");
}

struct ErrorCase {
  DWORD code;
  const char* text;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.text; }

class DialogError : public ShellTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DialogError, ShownWithItsCodeThenThePictureIsDropped) {
  std::string previous = write("previous.zo", sample_picture(zo::kEga));
  user->trace_paints();
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().fail(GetParam().code);
  user->next_message_box().expose();
  run(previous);

  ASSERT_EQ(user->boxes().size(), 1u);
  const win::BoxRecord& box = user->boxes()[0];
  EXPECT_EQ(box.text, GetParam().text);
  EXPECT_EQ(box.caption, error_caption);
  EXPECT_TRUE(box.stop_icon());
  EXPECT_TRUE(box.beep_before);
  // While the box is up the previous picture is still whole.
  size_t during = 0;
  for (const auto& e : user->events())
    if (e.kind == "paint") during = e.index;
    else if (e.kind == "/box") break;
  ASSERT_GE(during, 1u);
  EXPECT_NE(user->paints()[during].trace.find("L "), std::string::npos);
  // Afterwards nothing is loaded.
  EXPECT_EQ(user->caption(), "RoRezivi");
  EXPECT_EQ(FileSize, 0u);
  EXPECT_EQ(Buffer, nullptr);
  EXPECT_EQ(user->paints().back().trace.find("L "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DialogError,
    ::testing::Values(ErrorCase{0x3003, "GetOpenFileName returned Error 0x3003"},
                      ErrorCase{0xFFFF, "GetOpenFileName returned Error 0xFFFF"},
                      ErrorCase{0x2, "GetOpenFileName returned Error 0x2"},
                      ErrorCase{0xABCDEF01, "GetOpenFileName returned Error 0xABCDEF01"}),
    // Short names: the test's folder is named after the test, and the picture's path in it
    // must fit the program's command line of 128 characters.
    [](const auto& info) {
      char name[24];
      std::snprintf(name, sizeof name, "code_0x%X", unsigned(info.param.code));
      return std::string(name);
    });

TEST_F(OpenDialog, HourglassWhileLoadingThenTheArrow) {
  std::string a = write("a.zo", sample_picture(zo::kEga));
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(a, 1);
  run("");
  std::string seq = user->sequence("cursor /open");
  std::string after = seq.substr(seq.find("/open"));
  ASSERT_GE(user->cursors().size(), 2u);
  EXPECT_EQ(after.substr(0, 19), "/open cursor cursor");
  // The first two cursor changes after the dialog: the hourglass and the arrow back.
  size_t k = 0;
  bool seen_open = false;
  std::vector<int> after_ids;
  for (const auto& e : user->events()) {
    if (e.kind == "/open") seen_open = true;
    if (e.kind == "cursor" && seen_open) after_ids.push_back(user->cursors()[e.index]);
    ++k;
  }
  ASSERT_GE(after_ids.size(), 2u);
  EXPECT_EQ(after_ids[0], IDC_WAIT);
  EXPECT_EQ(after_ids[1], IDC_ARROW);
  EXPECT_EQ(win::cursor_id(win::current_cursor()), IDC_ARROW);
}

TEST_F(OpenDialog, LoadingReplacesTheBlockOfThePreviousPicture) {
  std::string a = write("a.zo", sample_picture(zo::kEga));
  std::string bad = write_bytes("bad.zo", "junk");
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(a, 1);
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(bad, 1);
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(a, 1);
  long before = kernel::live_blocks();
  run("");
  // One block at the end, whatever the earlier loads left.
  EXPECT_EQ(kernel::live_blocks(), before + 1);
  EXPECT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->caption(), "RoRezivi - a.zo");
}

TEST_F(OpenDialog, NameThatCannotBeAFormat) {
  // Names with conversion signs are shown as they are.
  std::string file = write_bytes("%s%n%d.zo", "junk");
  user->key('O', win::KEY_CTRL);
  user->next_open_dialog().choose(file, 1);
  run("");
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, named(format_error_f, "%s%n%d.zo"));
}

TEST_F(OpenDialog, CyrillicFileNames) {
  // The program's names are code page 1251; the file services find the file by them.
  std::string utf8_name = "\xD0\xB4\xD0\xBE\xD0\xBC.zo";  // "дом.zo"
  write(utf8_name, sample_picture(zo::kEga));
  enter_folder();
  run(cp::utf8_to_cp1251(utf8_name));
  EXPECT_TRUE(user->boxes().empty());
  EXPECT_EQ(cp::cp1251_to_utf8(user->caption()), "RoRezivi - " + utf8_name);
}

TEST_F(OpenDialog, LongNamesAreCutNotOverrun) {
  // nameoffile holds 79 characters and the caption 99.
  std::string name(120, 'x');
  name += ".zo";
  write(name, sample_picture(zo::kEga));
  enter_folder();
  run(name);
  EXPECT_TRUE(user->boxes().empty());
  EXPECT_EQ(std::string(nameoffile), name.substr(0, 79));
  EXPECT_EQ(user->caption(), "RoRezivi - " + name.substr(0, 79));
}

}  // namespace
