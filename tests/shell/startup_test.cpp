// Start-up: the window's size, the display aspect, the command line with its option word,
// the preset posted during creation, and the end of the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "case_name.h"
#include "picture/open.h"
#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "render/drawlines.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "shell_support.h"

namespace {

using StartUp = ShellTest;

TEST_F(StartUp, EmptyCommandLineShowsAGreyWindowAndEndsWithZero) {
  EXPECT_EQ(run(""), 0);

  EXPECT_EQ(user->caption(), "RoRezivi");
  EXPECT_TRUE(user->boxes().empty());
  ASSERT_EQ(user->paints().size(), 1u);  // UpdateWindow's paint, nothing posted after it
  const auto& frame = *user->paints()[0].frame;
  EXPECT_EQ(frame.pixel(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(frame.pixel(639, 479), RGB(128, 128, 128));
  EXPECT_EQ(propor, 0);
  EXPECT_EQ(FileSize, 0u);
  // The script ran out: the user closed the window, WM_DESTROY ended the loop.
  EXPECT_TRUE(user->gave_up());
  EXPECT_EQ(user->sequence("create show paint destroy"), "create show paint destroy");
}

TEST_F(StartUp, MenuAtStart) {
  run("");
  std::string menu = user->snapshots().empty() ? user->menu_now() : user->snapshots()[0].menu;
  const char* expected = CP1251(
      "Файл\n"
      "  Открыть... \tCtrl+O #306\n"
      "  ---\n"
      "  Выход \tF10 #304\n"
      "Параметры\n"
      "  Толщина линий\n"
      "    Тонкие #307 checked\n"
      "    Средние #308\n"
      "    Толстые #309\n"
      "    Толстенные #310\n"
      "    Конкретно... \tF7 #316\n"
      "  Пропорционально #312\n"
      "  Инверсия \tIns #314\n"
      "  Растровый шрифт #315 grayed disabled\n"
      "&?\n"
      "  О программе... #301\n"
      "  ---\n"
      "  О файле... \tF2 #313\n");
  EXPECT_EQ(cp::cp1251_to_utf8(menu), cp::cp1251_to_utf8(expected));
}

struct SizeCase {
  int cy_fullscreen;
  int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "height " << c.cy_fullscreen << " gives " << c.width << "x" << c.height;
}

class WindowSize : public ShellTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSize, ClientAreaFollowsTheScreenHeight) {
  const SizeCase& c = GetParam();
  user->set_metric(SM_CYFULLSCREEN, c.cy_fullscreen);
  // Frames, caption and menu line of their own sizes, so that each is seen to be added.
  user->set_metric(SM_CXFRAME, 3);
  user->set_metric(SM_CYFRAME, 5);
  user->set_metric(SM_CYCAPTION, 19);
  user->set_metric(SM_CYMENU, 17);
  run("");
  EXPECT_EQ(cxClient, c.width);
  EXPECT_EQ(cyClient, c.height);
  ASSERT_FALSE(user->paints().empty());
  EXPECT_EQ(user->paints()[0].width, c.width);
  EXPECT_EQ(user->paints()[0].height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSize,
                         ::testing::Values(SizeCase{474, 320, 240}, SizeCase{475, 640, 480},
                                           SizeCase{300, 320, 240}, SizeCase{748, 640, 480}),
                         testnames::ByPrinted());

TEST_F(StartUp, NonSquarePixelsRemoveTheRasterFontItem) {
  user->set_display_aspect(100, 83);
  user->snapshot("start");
  run("");
  ASSERT_EQ(user->snapshots().size(), 1u);
  const std::string& menu = user->snapshots()[0].menu;
  EXPECT_FALSE(menu_has(menu, 315));
  EXPECT_TRUE(menu_has(menu, 314));
  EXPECT_EQ(aspx, 100);
  EXPECT_EQ(aspy, 83);
}

TEST_F(StartUp, SquarePixelsKeepTheRasterFontItemGreyed) {
  user->set_display_aspect(36, 36);
  user->snapshot("start");
  run("");
  const std::string& menu = user->snapshots()[0].menu;
  EXPECT_TRUE(menu_has(menu, 315));
  EXPECT_TRUE(menu_grayed(menu, 315));
}

// The command line: which name is opened and whether the option word sets off the preset.
struct LineCase {
  const char* what;
  const char* line;
  const char* opened;  // the name in the caption
  int preset;
};

const LineCase line_cases[] = {
    {"a name alone", "pic.zo", "pic.zo", 0},
    {"option word before", "-p pic.zo", "pic.zo", 1},
    {"option word after", "pic.zo -p", "pic.zo", 1},
    {"any word after", "pic.zo show", "pic.zo", 1},
    {"leading dash without blank", "-pic.zo", "-pic.zo", 0},
    {"dash word, two blanks", "-p  pic.zo", " pic.zo", 1},
    {"name, two blanks, word", "pic.zo  show", "pic.zo", 1},
    {"three words", "pic.zo a b", "pic.zo", 1},
    {"dash word and two words", "-p two words.zo", "two words.zo", 1},
    {"a relative path stays relative", "sub/pic.zo", "sub/pic.zo", 0},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what << " [" << c.line << "]"; }

class CommandLine : public ShellTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CommandLine, NameAndPreset) {
  const LineCase& c = GetParam();
  std::filesystem::create_directories(path("sub"));
  for (const char* name : {"pic.zo", "-pic.zo", " pic.zo", "two words.zo", "sub/pic.zo"})
    write(name, sample_picture(zo::kEga));
  enter_folder();

  EXPECT_EQ(run(c.line), 0);

  EXPECT_TRUE(user->boxes().empty()) << user->boxes()[0].text;
  EXPECT_EQ(user->caption(), std::string("RoRezivi - ") + c.opened);
  EXPECT_STREQ(nameoffile, c.opened);
  EXPECT_STREQ(cmd_line, c.opened);
  EXPECT_EQ(propor, c.preset);
  EXPECT_EQ(invers, c.preset);
  // The preset repaints once more after UpdateWindow's paint.
  EXPECT_EQ(user->paints().size(), c.preset ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, ::testing::ValuesIn(line_cases), testnames::ByWhat());

TEST_F(StartUp, MissingFileWithAnOptionWordStillGetsThePreset) {
  enter_folder();
  run("-p nothing.zo");
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, named(no_exist_f, "nothing.zo"));
  EXPECT_EQ(user->boxes()[0].owner, 0u);  // shown while the window is still being made
  EXPECT_FALSE(user->boxes()[0].beep_before);
  EXPECT_EQ(user->caption(), "RoRezivi");
  EXPECT_EQ(propor, 1);
  EXPECT_EQ(invers, 1);
}

// A name that cmd_line cannot hold whole is refused with the whole name, never opened cut
// short, even where the cut name is a file; the option word is found on the whole line.
struct LongLineCase {
  const char* what;
  std::string line;
  std::string opened;   // the name in the caption; empty: refused
  std::string refused;  // the name in the cannot-read box
  int preset;
};

class LongCommandLine : public ShellTest, public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongCommandLine, NameRefusedWholeOrOpenedWhole) {
  const LongLineCase& c = GetParam();
  enter_folder();
  write(std::string(128, 'n'), sample_picture(zo::kEga));  // the name cut to cmd_line
  EXPECT_EQ(run(c.line), 0);
  if (c.opened.empty()) {
    ASSERT_EQ(user->boxes().size(), 1u);
    EXPECT_EQ(user->boxes()[0].text, named(no_exist_f, c.refused));
    EXPECT_FALSE(user->boxes()[0].beep_before);
    EXPECT_EQ(user->caption(), "RoRezivi");
    EXPECT_EQ(FileSize, 0u);
  } else {
    EXPECT_TRUE(user->boxes().empty()) << user->boxes()[0].text;
    EXPECT_STREQ(cmd_line, c.opened.c_str());
    EXPECT_NE(FileSize, 0u);
  }
  EXPECT_EQ(propor, c.preset);
}

const std::string n128(128, 'n'), n129(129, 'n'), n300(300, 'n');
const LongLineCase long_line_cases[] = {
    {"129 bytes", n129, "", n129, 0},
    {"300 bytes and an option word after", n300 + " -p", "", n300, 1},
    {"option word before a 129-byte name", "-p " + n129, "", n129, 1},
    {"a 4000-byte name", std::string(4000, 'n'), "", std::string(4000, 'n'), 0},
    {"128 bytes: held whole", n128, n128, "", 0},
    {"a line of 131 bytes with a 128-byte name", "-p " + n128, n128, "", 1},
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Lines, LongCommandLine, ::testing::ValuesIn(long_line_cases),
                         testnames::ByWhat());

// The preset posted while the window is made runs after the first paint, which shows the
// picture with the initial settings; the raster font passes its test only where that first
// paint's area is about 640 × 480.
struct PresetCase {
  int cy_fullscreen;
  int matr_after;
};
void PrintTo(const PresetCase& c, std::ostream* os) {
  *os << "height " << c.cy_fullscreen << " matr " << c.matr_after;
}

class PresetAtStart : public ShellTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetAtStart, FirstPaintPlainThenThePreset) {
  const PresetCase& c = GetParam();
  user->set_metric(SM_CYFULLSCREEN, c.cy_fullscreen);
  user->set_display_aspect(10, 10);
  std::string file = write("vga.zo", sample_picture(zo::kVga));
  user->snapshot("after");
  run("-show " + file);

  ASSERT_EQ(user->paints().size(), 2u);
  // First paint: normal palette, black background over the whole client area.
  EXPECT_EQ(user->paints()[0].frame->pixel(50, 150), RGB(0, 0, 0));
  // Second paint: the inverse palette's white background.
  EXPECT_EQ(user->paints()[1].frame->pixel(50, 150), RGB(255, 255, 255));
  EXPECT_EQ(propor, 1);
  EXPECT_EQ(invers, 1);
  EXPECT_EQ(t_lin, 1);
  EXPECT_EQ(matr, c.matr_after);
  const std::string& menu = user->snapshots()[0].menu;
  EXPECT_TRUE(menu_checked(menu, 312));
  EXPECT_TRUE(menu_checked(menu, 314));
  EXPECT_EQ(line_width_marks(menu), "307");
  EXPECT_EQ(menu_checked(menu, 315), c.matr_after == 1);
  EXPECT_EQ(menu_grayed(menu, 315), c.matr_after == 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PresetAtStart,
                         ::testing::Values(PresetCase{748, 1}, PresetCase{474, 0}),
                         testnames::ByPrinted());

TEST_F(StartUp, ValidFileOnTheCommandLineIsPainted) {
  user->trace_paints();
  std::string file = write("ega.zo", sample_picture(zo::kEga));
  run(file);
  ASSERT_EQ(user->paints().size(), 1u);
  EXPECT_NE(user->paints()[0].trace.find("L "), std::string::npos);
  EXPECT_EQ(user->caption(), "RoRezivi - " + file);
  // Created with the plain caption, then given the file's by WM_SETTEXT.
  ASSERT_EQ(user->captions().size(), 2u);
  EXPECT_EQ(user->captions()[0], "RoRezivi");
}

struct ExitCase {
  const char* what;
  int how;  // 0: F10, 1: menu 304, 2: the window's close box
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class Exit : public ShellTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(Exit, EndsWithZeroAndFreesTheIcon) {
  switch (GetParam().how) {
    case 0: user->key(VK_F10); break;
    case 1: user->menu(304); break;
    default: user->close(); break;
  }
  user->menu(312);  // never reached: the program has ended
  EXPECT_EQ(run(""), 0);
  EXPECT_FALSE(user->gave_up());
  EXPECT_EQ(propor, 0);
  EXPECT_EQ(win::live_icon_count(), 0);
  EXPECT_EQ(user->sequence("destroy"), "destroy");
}

INSTANTIATE_TEST_SUITE_P(Ways, Exit,
                         ::testing::Values(ExitCase{"F10", 0}, ExitCase{"menu", 1},
                                           ExitCase{"close box", 2}),
                         testnames::ByWhat());

TEST_F(StartUp, ClassIconIsTheProgramsIcon) {
  run("");
  const res::Icon* icon = win::icon_resource("DoDudiZeza");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  ASSERT_EQ(icon->rows.size(), 32u);
  for (const char* row : icon->rows) {
    ASSERT_EQ(std::strlen(row), 32u);
    for (const char* p = row; *p; ++p)
      EXPECT_TRUE((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')) << row;
  }
}

TEST_F(StartUp, ResizeRecordsTheClientSizeAndRepaints) {
  user->resize(500, 300);
  user->snapshot("resized");
  run("");
  EXPECT_EQ(cxClient, 500);
  EXPECT_EQ(cyClient, 300);
  ASSERT_EQ(user->paints().size(), 2u);
  EXPECT_EQ(user->paints()[1].width, 500);
}

// With no back end installed the services fall back to the silent one: the program runs,
// its boxes close at once, and the loop ends by itself instead of waiting for a person.
TEST(SilentStartUp, TheProgramEndsOnItsOwnWithoutABackEnd) {
  struct Case {
    const char* what;
    bool valid;
  };
  for (const Case c :
       {Case{"a valid picture", true}, Case{"a file that is not a picture", false}}) {
    reset_program_state();
    win::reset_services();
    win::set_backend(nullptr);
    const std::string path =
        std::string(RZ_BINARY_DIR) + "/silent_start_" + std::to_string(::getpid()) + ".zo";
    if (c.valid) sample_picture().save(path);
    else std::ofstream(path, std::ios::binary) << "not";
    EXPECT_EQ(WinMain(1, 0, path.c_str(), SW_SHOWNORMAL), 0) << c.what;
    EXPECT_EQ(FileSize != 0, c.valid) << c.what;
    EXPECT_FALSE(win::modal_active()) << c.what;
    std::remove(path.c_str());
  }
  reset_program_state();
  win::Headless::install();
}

}  // namespace
