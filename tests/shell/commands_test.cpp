// The menu commands and accelerator keys: their effect on the view settings, on the check
// marks of the menu and on repainting, and the commands that do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "case_name.h"
#include "picture/picture.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "shell_support.h"

namespace {

constexpr int kSmall = -1;  // step: the window shrinks to a 320 × 240 client area
constexpr int kLarge = -2;  // step: back to 640 × 480

struct CommandCase {
  const char* what;
  bool vga_picture;        // a 480-row picture loaded from the command line
  std::vector<int> steps;  // commands chosen in the menu (318 by its key), or resizes
  int t_lin, propor, invers, matr;
  const char* marks;   // checked line-width items
  const char* raster;  // item 315: "grayed", "enabled" or "checked"
  int repaints;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

const CommandCase command_cases[] = {
    {"thin after thick", false, {309, 307}, 1, 0, 0, 0, "307", "grayed", 2},
    {"medium", false, {308}, 2, 0, 0, 0, "308", "grayed", 1},
    {"thick", false, {309}, 7, 0, 0, 0, "309", "grayed", 1},
    {"very thick", false, {310}, 16, 0, 0, 0, "310", "grayed", 1},
    {"proportional on", false, {312}, 1, 1, 0, 0, "307", "grayed", 1},
    {"proportional twice", false, {312, 312}, 1, 0, 0, 0, "307", "grayed", 2},
    {"inverse on", false, {314}, 1, 0, 1, 0, "307", "grayed", 1},
    {"inverse twice", false, {314, 314}, 1, 0, 0, 0, "307", "grayed", 2},
    {"preset without a picture", false, {318}, 1, 1, 1, 0, "307", "grayed", 1},
    {"preset after very thick", false, {310, 318}, 1, 1, 1, 0, "307", "grayed", 2},
    {"preset twice", false, {318, 318}, 1, 1, 1, 0, "307", "grayed", 2},
    {"preset sets, never toggles", false, {312, 314, 318}, 1, 1, 1, 0, "307", "grayed", 3},
    {"pen width cancelled", false, {316}, 1, 0, 0, 0, "316", "grayed", 1},
    {"pen width cancelled after thick", false, {309, 316}, 7, 0, 0, 0, "316", "grayed", 2},
    {"thin after pen width", false, {316, 307}, 1, 0, 0, 0, "307", "grayed", 2},
    {"file information", false, {313}, 1, 0, 0, 0, "307", "grayed", 0},
    {"about", false, {301}, 1, 0, 0, 0, "307", "grayed", 0},
    {"open cancelled", false, {306}, 1, 0, 0, 0, "307", "grayed", 1},
    {"raster font on", true, {315}, 1, 0, 0, 1, "307", "checked", 1},
    {"raster font off again", true, {315, 315}, 1, 0, 0, 0, "307", "enabled", 2},
    {"preset with a VGA picture", true, {318}, 1, 1, 1, 1, "307", "checked", 1},
    {"preset twice with a VGA picture", true, {318, 318}, 1, 1, 1, 1, "307", "checked", 2},
    {"shrinking clears the raster font", true, {315, kSmall}, 1, 0, 0, 0, "307", "grayed", 2},
    {"enlarging enables it unchecked",
     true,
     {315, kSmall, kLarge},
     1,
     0,
     0,
     0,
     "307",
     "enabled",
     3},
    {"preset in a small window", true, {kSmall, 318}, 1, 1, 1, 0, "307", "grayed", 2},
};

class Command : public ShellTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Command, SettingsMarksAndRepaints) {
  const CommandCase& c = GetParam();
  user->set_display_aspect(10, 10);
  user->snapshot("start");
  for (int step : c.steps) {
    switch (step) {
      case kSmall: user->resize(320, 240); break;
      case kLarge: user->resize(640, 480); break;
      case 318: user->key(VK_F11); break;
      case 316:
        user->menu(316);
        user->next_dialog().escape();
        break;
      case 301:
        user->menu(301);
        user->next_dialog().press(IDOK);
        break;
      default: user->menu(step); break;
    }
  }
  user->snapshot("end");
  run(c.vga_picture ? write("vga.zo", sample_picture(zo::kVga)) : "");

  EXPECT_TRUE(user->refused().empty()) << user->refused()[0];
  EXPECT_EQ(t_lin, c.t_lin);
  EXPECT_EQ(propor, c.propor);
  EXPECT_EQ(invers, c.invers);
  EXPECT_EQ(matr, c.matr);
  ASSERT_EQ(user->snapshots().size(), 2u);
  const std::string& menu = user->snapshots()[1].menu;
  EXPECT_EQ(line_width_marks(menu), c.marks);
  EXPECT_EQ(menu_checked(menu, 312), c.propor == 1);
  EXPECT_EQ(menu_checked(menu, 314), c.invers == 1);
  std::string raster = menu_grayed(menu, 315)    ? "grayed"
                       : menu_checked(menu, 315) ? "checked"
                                                 : "enabled";
  EXPECT_EQ(raster, c.raster);
  EXPECT_EQ(user->snapshots()[1].paints - user->snapshots()[0].paints, size_t(c.repaints));
}

INSTANTIATE_TEST_SUITE_P(Commands, Command, ::testing::ValuesIn(command_cases),
                         testnames::ByWhat());

// The accelerator keys give the commands of their menu items.
struct KeyCase {
  const char* what;
  WORD vk;
  unsigned modifiers;
  const char* shown;  // kinds of window the command opens
  int invers, propor;
  bool ends;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

const KeyCase key_cases[] = {
    {"Ctrl+O opens the dialog", 'O', win::KEY_CTRL, "open", 0, 0, false},
    {"O alone is no key of the table", 'O', 0, "", 0, 0, false},
    {"F2 shows the information box", VK_F2, 0, "box", 0, 0, false},
    {"F7 opens the pen width dialog", VK_F7, 0, "dialog", 0, 0, false},
    {"Insert toggles the inverse palette", VK_INSERT, 0, "", 1, 0, false},
    {"F11 runs the preset", VK_F11, 0, "", 1, 1, false},
    {"F10 ends the program", VK_F10, 0, "", 0, 0, true},
};

class Key : public ShellTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Key, GivesItsCommand) {
  const KeyCase& c = GetParam();
  user->key(c.vk, c.modifiers);
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(user->sequence("open box dialog"), c.shown);
  EXPECT_EQ(invers, c.invers);
  EXPECT_EQ(propor, c.propor);
  EXPECT_EQ(user->gave_up(), !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Keys, Key, ::testing::ValuesIn(key_cases), testnames::ByWhat());

// Commands that have no menu item and no key reach the window only as messages; the window
// is made as WinMain makes it, they are sent, and its loop then runs to the end.
class SentCommand : public ShellTest {
 protected:
  void start(const std::string& command_line) {
    register_program_resources();
    ASSERT_EQ(InitApplication(1), 1);
    std::snprintf(cmd_line, sizeof cmd_line, "%s", command_line.c_str());
    ASSERT_EQ(InitInstance(1, SW_SHOWNORMAL), 1);
  }
  void finish() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      if (!TranslateAccelerator(hWnd, hAccTable, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
};

TEST_F(SentCommand, UnusedIdentifiersDoNothing) {
  start("");
  std::string menu = user->menu_now();
  for (int id : {0, 1, 300, 302, 303, 305, 311, 317, 319, 400, 403, 65535})
    EXPECT_EQ(SendMessage(hWnd, WM_COMMAND, WPARAM(id), 0), 0) << id;
  EXPECT_EQ(user->menu_now(), menu);
  finish();
  EXPECT_EQ(user->paints().size(), 1u);  // only UpdateWindow's
  EXPECT_TRUE(user->boxes().empty());
  EXPECT_TRUE(user->dialogs().empty());
  EXPECT_TRUE(user->open_dialogs().empty());
  EXPECT_EQ(t_lin, 1);
  EXPECT_EQ(propor + invers + matr, 0);
}

TEST_F(SentCommand, RasterFontRefusedWhereTheTestFails) {
  // An EGA picture never passes the raster-font test.
  start(write("ega.zo", sample_picture(zo::kEga)));
  matr = 1;  // as left by an earlier window size
  EXPECT_EQ(SendMessage(hWnd, WM_COMMAND, 315, 0), 0);
  EXPECT_EQ(matr, 0);
  EXPECT_TRUE(menu_grayed(user->menu_now(), 315));
  finish();
  EXPECT_EQ(user->paints().size(), 1u);  // no repaint followed
}

TEST_F(SentCommand, PresetOnNonSquarePixelsStillSetsTheRasterFont) {
  // 10:9 pixels: the item is gone, yet the preset sets matr when the last area passes.
  user->set_display_aspect(10, 9);
  start(write("vga.zo", sample_picture(zo::kVga)));
  EXPECT_FALSE(menu_has(user->menu_now(), 315));
  SendMessage(hWnd, WM_COMMAND, 318, 0);
  EXPECT_EQ(matr, 1);
  EXPECT_EQ(propor, 1);
  finish();
}

}  // namespace
