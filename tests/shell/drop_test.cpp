// A file dropped on the viewer's window: opened as if it had been chosen in the open dialog,
// with the same messages, beeps, cursor and caption; the first of several files; a path too
// long for the system refused as the dialog refuses it, and any shorter one opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "picture/open.h"
#include "picture/picture.h"
#include "platform/user/commdlg.h"
#include "shell_support.h"

namespace {

enum class How { dialog, drop };

// What the person saw of one opening.
struct Outcome {
  std::vector<std::string> box_texts;
  std::vector<bool> box_beeps;
  std::string caption;
  std::string sequence;  // cursors, boxes, beeps and captions in order
  uint32_t file_size = 0;
  bool operator==(const Outcome&) const = default;
};

struct DropCase {
  const char* what;
  const char* bytes;  // null: no file at all
  size_t length;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.what; }

const DropCase drop_cases[] = {
    {"valid picture", nullptr, 0},  // written with the writer library below
    {"not a ZO file", "\xC7\x01\x07\x00", 4},
    {"empty file", "", 0},
    {"missing file", nullptr, 1},
};

class Drop : public ShellTest, public ::testing::WithParamInterface<DropCase> {
 protected:
  std::string make_case(const DropCase& c) {
    if (!c.bytes && c.length == 0) return write("case.zo", sample_picture(zo::kEga));
    if (!c.bytes) return path("case.zo");
    return write_bytes("case.zo", std::string(c.bytes, c.length));
  }

  // The previous picture shown, then the case's file opened one way or the other.
  Outcome open(How how, const std::string& file, const std::string& previous) {
    if (how == How::dialog) {
      user->key('O', win::KEY_CTRL);
      user->next_open_dialog().choose(file, 1);
    } else {
      user->drop({file});
    }
    run(previous);
    Outcome o;
    for (const auto& b : user->boxes()) {
      o.box_texts.push_back(b.text + " | " + b.caption);
      o.box_beeps.push_back(b.beep_before);
    }
    o.caption = user->caption();
    // The open dialog's own events are left out: the drop has none.
    o.sequence = user->sequence("cursor box /box beep caption");
    o.file_size = FileSize;
    return o;
  }
};

TEST_P(Drop, OpensAsTheOpenDialogDoes) {
  const std::string previous = write("previous.zo", sample_picture(zo::kVga));
  const std::string file = make_case(GetParam());

  const Outcome by_dialog = open(How::dialog, file, previous);
  reset_program_state();
  user = &win::Headless::install();
  const Outcome by_drop = open(How::drop, file, previous);

  EXPECT_EQ(by_drop.box_texts, by_dialog.box_texts);
  EXPECT_EQ(by_drop.box_beeps, by_dialog.box_beeps);
  EXPECT_EQ(by_drop.caption, by_dialog.caption);
  EXPECT_EQ(by_drop.sequence, by_dialog.sequence);
  EXPECT_EQ(by_drop.file_size, by_dialog.file_size);
  // The outcome itself, so that two equally wrong ways cannot agree.
  if (std::string(GetParam().what) == "valid picture") {
    EXPECT_EQ(by_drop.caption, "RoRezivi - case.zo");
    EXPECT_TRUE(by_drop.box_texts.empty());
  } else {
    EXPECT_EQ(by_drop.box_texts.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Drop, ::testing::ValuesIn(drop_cases), testnames::ByWhat());

class DropOnWindow : public ShellTest {};

TEST_F(DropOnWindow, TheFirstOfSeveralFilesIsOpenedAndPainted) {
  const std::string a = write("a.zo", sample_picture(zo::kEga));
  const std::string b = write("b.zo", sample_picture(zo::kVga));
  user->drop({a, b});
  run();
  EXPECT_TRUE(user->boxes().empty());
  EXPECT_EQ(user->caption(), "RoRezivi - a.zo");
  EXPECT_EQ(FileSize, std::filesystem::file_size(a));
  EXPECT_STREQ(Filepath_, a.c_str());
  EXPECT_STREQ(File_, "a.zo");
  // The window is painted again with the new picture.
  ASSERT_FALSE(user->paints().empty());
  EXPECT_EQ(
      user->sequence("caption paint").substr(user->sequence("caption paint").rfind("caption")),
      "caption paint");
}

TEST_F(DropOnWindow, APathTooLongForTheSystemIsRefusedAsTheDialogRefusesIt) {
  const std::string previous = write("previous.zo", sample_picture(zo::kVga));
  std::string long_path = path(std::string(5000, 'x') + ".zo");
  user->drop({long_path});
  run(previous);
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, std::string(Errstr) + "3003");
  EXPECT_TRUE(user->boxes()[0].beep_before);
  EXPECT_EQ(user->caption(), "RoRezivi");
  EXPECT_EQ(FileSize, 0u);
}

TEST_F(DropOnWindow, APathOfMoreThan255BytesIsOpened) {
  // (as rorezivi --open gives a name: any path the system opens)
  const std::string folder = std::string(200, 'a');
  std::filesystem::create_directories(path(folder));
  const std::string name =
      write(folder + "/" + std::string(200, 'b') + ".zo", sample_picture(zo::kVga));
  ASSERT_GT(name.size(), 400u);
  user->drop({name});
  run("");
  EXPECT_TRUE(user->boxes().empty()) << user->boxes()[0].text;
  EXPECT_STREQ(Filepath_, name.c_str());
  EXPECT_NE(FileSize, 0u);
}

}  // namespace
