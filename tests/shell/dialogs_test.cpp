// The pen-width dialog with its live check, the About dialog and the information box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "picture/picture.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell_support.h"

namespace {

// Opening part of the information box, filled with the client width and height and then the two
// aspect numbers. It is held in code page 1251, as are the strings the box is compared with.
const char* const screen_format =
    CP1251("   СВОЙСТВА ЭКРАНА\n\nРазмеры внутренней области окна - %d*%d\nAspect ratio - %d*%d\n");

// Builds the expected opening part; the tests append either the no-file line or the file's
// properties to it.
std::string screen_part(int cx, int cy, int ax, int ay) {
  char text[200];
  std::snprintf(text, sizeof text, screen_format, cx, cy, ax, ay);
  return text;
}

// ---- pen width ---------------------------------------------------------------------------

struct TextCase {
  // Put into edit box 403 as a whole, and also used as the label of the snapshot taken after it,
  // so no two cases may share a text.
  const char* text;
  bool ok_enabled;
};

// In this order each text differs from the one before, so each is one change of the box.
const TextCase text_cases[] = {
    {"0", false},   {"-5", false},   {"201", false},   {"+", false},
    {"-", false},   {"abc", false},  {"", false},      {"1", true},
    {"200", true},  {"12abc", true}, {"  7", true},    {"+15", true},
    {"-0", false},  {"x12", false},  {"65537", false}, {"99999999999999999999", false},
    {"0200", true}, {"1 2", true},   {"- 3", false},   {"\t\n+33x", true},
};

using PenWidth = ShellTest;

// Runs all texts through a single dialog, so OK has to switch both ways as they change. Leading
// blanks and a sign are accepted and reading stops at the first non-digit: "12abc" counts as 12,
// but "- 3" has no number. "65537" must stay refused, although its low 16 bits alone would give 1.
TEST_F(PenWidth, OkIsEnabledExactlyForWidthsOneToTwoHundred) {
  user->menu(316);
  win::DialogScript& d = user->next_dialog();
  // The script is filled before run starts the program; the dialog plays it back when the menu
  // command opens it.
  for (const TextCase& c : text_cases) d.set_text(403, c.text).snapshot(c.text);
  d.escape();
  run("");

  ASSERT_EQ(user->dialogs().size(), 1u);
  const win::DialogRecord& r = user->dialogs()[0];
  for (const TextCase& c : text_cases) {
    const win::DialogState* s = r.state(c.text);
    ASSERT_NE(s, nullptr) << c.text;
    EXPECT_EQ(s->control(403)->text, c.text);
    EXPECT_EQ(s->control(IDOK)->enabled, c.ok_enabled) << "text \"" << c.text << "\"";
    EXPECT_TRUE(s->control(IDCANCEL)->enabled);
  }
  EXPECT_EQ(t_lin, 1);  // cancelled
}

// Choosing thick first makes the current width 7, so the edit box must show that value and not a
// fixed default.
TEST_F(PenWidth, OpensWithTheCurrentWidthAndItsLayout) {
  user->menu(309);
  user->menu(316);
  user->next_dialog().escape();
  run("");
  ASSERT_EQ(user->dialogs().size(), 1u);
  const win::DialogRecord& r = user->dialogs()[0];
  EXPECT_EQ(r.template_id, 402);
  EXPECT_EQ(r.owner, user->main_window());
  EXPECT_EQ(r.caption, CP1251("RoRezivi: Ширина пера"));
  // The "open" state is recorded without the script asking for it, and shows the controls before
  // any scripted input.
  const win::DialogState* open = r.state("open");
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->controls.size(), 5u);
  struct Expected {
    int id;
    const char* cls;
    const char* text;
  };
  const Expected expected[] = {
      {403, "EDIT", "7"},
      {IDOK, "BUTTON", "Ok"},
      {IDCANCEL, "BUTTON", CP1251("Отмена")},
      {-1, "STATIC", CP1251("Ширина пера")},
      {-1, "STATIC", CP1251("пикселов")},
  };
  // Compares by position, so the order of the controls in the template matters too. The two labels
  // share the id -1 and could not be told apart by id.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(open->controls[i].id, expected[i].id);
    EXPECT_EQ(open->controls[i].class_name, expected[i].cls);
    EXPECT_EQ(open->controls[i].text, expected[i].text);
  }
  EXPECT_TRUE(open->control(IDOK)->enabled);
}

struct EndCase {
  const char* what;
  std::vector<const char*> keys;  // typed one character at a time, after erasing "1"
  int how;                        // 0: OK button, 1: Enter, 2: Cancel, 3: Escape, 4: close box
  int t_lin;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

const EndCase end_cases[] = {
    {"OK with 150", {"150"}, 0, 150},
    {"Enter with 150", {"150"}, 1, 150},
    {"Cancel after 150", {"150"}, 2, 1},
    {"Escape after 150", {"150"}, 3, 1},
    {"close box after 150", {"150"}, 4, 1},
    {"OK with 12abc", {"12abc"}, 0, 12},
    {"OK with 2", {"2"}, 0, 2},
    {"OK with 200", {"200"}, 0, 200},
    {"OK with 1", {"1"}, 0, 1},
};

class PenWidthEnd : public ShellTest, public ::testing::WithParamInterface<EndCase> {};

// Typing goes through the live check one character at a time: erasing the initial "1" leaves an
// empty text with OK disabled, then "1", "15" and "150" enable it again. Only the OK button and
// Enter may store the result; the other three ways leave the width at 1.
TEST_P(PenWidthEnd, SetsTheWidthOnlyOnOk) {
  const EndCase& c = GetParam();
  user->snapshot("before");
  user->menu(316);
  win::DialogScript& d = user->next_dialog();
  d.type(403, "\b");
  for (const char* k : c.keys) d.type(403, k);
  switch (c.how) {
    case 0: d.press(IDOK); break;
    case 1: d.enter(); break;
    case 2: d.press(IDCANCEL); break;
    case 3: d.escape(); break;
    default: d.close(); break;
  }
  user->snapshot("after");
  run("");
  // A scripted step that could not be carried out would be listed here. Indexing element 0 is
  // sound because the message is built only when the list is not empty.
  EXPECT_TRUE(user->refused().empty()) << user->refused()[0];
  ASSERT_EQ(user->dialogs().size(), 1u);
  EXPECT_TRUE(user->dialogs()[0].answered);
  EXPECT_EQ(t_lin, c.t_lin);
  // The mark is on 316 whatever the dialog gave, and the window is painted again.
  ASSERT_EQ(user->snapshots().size(), 2u);
  EXPECT_EQ(line_width_marks(user->snapshots()[1].menu), "316");
  // Exactly one more paint than before the command, for a cancelled dialog as well as an accepted
  // one.
  EXPECT_EQ(user->snapshots()[1].paints, user->snapshots()[0].paints + 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, PenWidthEnd, ::testing::ValuesIn(end_cases), testnames::ByWhat());

TEST_F(PenWidth, MarkMovesBeforeTheDialogOpens) {
  user->menu(310);
  user->menu(316);
  user->next_dialog().escape();
  run("");
  // The last thing before the dialog opened was a change of the menu: the mark moving.
  const auto& events = user->events();
  // Finds the first dialog event. The two assertions after the loop make sure that it exists and
  // has a predecessor before events[at - 1] is read.
  size_t at = 0;
  while (at < events.size() && events[at].kind != "dialog") ++at;
  ASSERT_LT(at, events.size());
  ASSERT_GT(at, 0u);
  EXPECT_EQ(events[at - 1].kind, "menu");
  EXPECT_EQ(line_width_marks(user->menu_now()), "316");
  // Escape keeps the very thick width of 16, although the mark stays on 316 and does not return to
  // 310.
  EXPECT_EQ(t_lin, 16);
}

// The box already holds "1", so of the 30 zeros typed 24 fit and 6 are dropped. The number that
// results is far above 200, which keeps OK disabled.
TEST_F(PenWidth, TypingStopsAtTwentyFiveCharacters) {
  user->menu(316);
  user->next_dialog().type(403, std::string(30, '0')).snapshot("full").escape();
  run("");
  const win::DialogState* s = user->dialogs().at(0).state("full");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->control(403)->text, "1" + std::string(24, '0'));
  EXPECT_FALSE(s->control(IDOK)->enabled);
}

// The OK branch clamps whatever it reads, also what the live check keeps OK disabled for.
// A procedure that passes everything but the change notices to OPHANDPROC lets OK be
// pressed with any text.
BOOL without_live_check(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam holds the bare control id, as the notice code travels in the high word of lParam.
  // Answering 1 here hides every notice of the edit box from OPHANDPROC, so OK is never disabled
  // by a text.
  if (message == WM_COMMAND && wParam == 403) return 1;
  return OPHANDPROC(dlg, message, wParam, lParam);
}

struct ClampCase {
  const char* text;
  int t_lin;
};
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" gives " << c.t_lin;
}

// "-3" and "3" apart: "minus_3_gives_1".
std::string clamp_name(const ::testing::TestParamInfo<ClampCase>& info) {
  // The sign is spelled out first because a test name may hold only letters, digits and
  // underscores, and names within a suite must differ.
  std::string text = info.param.text;
  if (text.starts_with('-')) text.replace(0, 1, "minus ");
  return testnames::case_name(text + " gives " + std::to_string(info.param.t_lin));
}

class PenWidthClamp : public ShellTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PenWidthClamp, OkClamps) {
  register_program_resources();
  // A start value that neither limit of the clamp can produce: "abc" giving 7 shows that the
  // earlier reading was kept, not that 0 was raised to 1.
  t_lin = 7;
  user->next_dialog().set_text(403, GetParam().text).press(IDOK);
  // The dialog is opened directly, without the program's menu or main window, which is why the
  // resources are registered by hand above. OK ends it with 1.
  EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(402), 0, without_live_check), 1);
  EXPECT_EQ(t_lin, GetParam().t_lin);
}

INSTANTIATE_TEST_SUITE_P(Texts, PenWidthClamp,
                         ::testing::Values(ClampCase{"500", 200}, ClampCase{"201", 200},
                                           ClampCase{"0", 1}, ClampCase{"-3", 1},
                                           ClampCase{"99999999999", 200},
                                           ClampCase{"-99999999999", 1},
                                           ClampCase{"abc", 7},  // no number: the last reading
                                           ClampCase{"42", 42}),
                         clamp_name);

// Inside the dialog: other notices of the edit box are answered and change nothing; other
// command identifiers and other messages are left to the dialog.
BOOL probing_pen_width(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // The real procedure handles WM_INITDIALOG first, so the probes below meet a dialog that is
  // already set up. Its answer is kept and returned unchanged at the end.
  BOOL handled = OPHANDPROC(dlg, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    SetDlgItemText(dlg, 403, "abc");
    // Setting the text sends the change notice at once, so the unreadable "abc" has already turned
    // the reading into -1 when this line runs.
    EXPECT_EQ(t_lin_tmp, -1);
    EXPECT_EQ(OPHANDPROC(dlg, WM_COMMAND, 403, LPARAM(MAKELONG(0, 0x0400))), 1);  // EN_UPDATE
    EXPECT_EQ(t_lin_tmp, -1);
    EXPECT_EQ(OPHANDPROC(dlg, WM_COMMAND, 5, 0), 0);
    EXPECT_EQ(OPHANDPROC(dlg, WM_USER, 0, 0), 0);
    // Leaves a valid text behind; with "abc" still in the box OK would be disabled and the script
    // could not press it.
    SetDlgItemText(dlg, 403, "9");
  }
  return handled;
}

TEST_F(PenWidth, OtherNoticesAndMessages) {
  register_program_resources();
  t_lin = 7;
  user->next_dialog().snapshot("probed").press(IDOK);
  EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(402), 0, probing_pen_width), 1);
  const win::DialogState* s = user->dialogs().at(0).state("probed");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->control(IDOK)->enabled);
  // 9 comes from the text set during the probing, and replaces the 7 the dialog was opened with.
  EXPECT_EQ(t_lin, 9);
}

// ---- about -------------------------------------------------------------------------------

// Other command identifiers are answered without closing; other messages are not handled.
BOOL probing_about(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Probes by calling ABOUT directly before the dialog's own start-up message is passed on.
  // Identifier 5 is answered with 1, yet must not end the dialog.
  if (message == WM_INITDIALOG) {
    EXPECT_EQ(ABOUT(dlg, WM_COMMAND, 5, 0), 1);
    EXPECT_EQ(ABOUT(dlg, WM_USER, 0, 0), 0);
  }
  return ABOUT(dlg, message, wParam, lParam);
}

using AboutProcedure = ShellTest;

TEST_F(AboutProcedure, OtherCommandsKeepItOpen) {
  register_program_resources();
  user->next_dialog().snapshot("still open").press(IDOK);
  EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(401), 0, probing_about), 1);
  // The snapshot can exist only if the dialog outlived the probes and went on to play its script.
  EXPECT_NE(user->dialogs().at(0).state("still open"), nullptr);
}

struct AboutCase {
  const char* what;
  int how;  // 0: OK, 1: Escape, 2: close box
};
void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.what; }

class About : public ShellTest, public ::testing::WithParamInterface<AboutCase> {};

// However the dialog is closed, the paint count stays at the single paint of the start: unlike the
// pen width command, this one does not repaint.
TEST_P(About, ClosesAndChangesNothing) {
  user->menu(301);
  win::DialogScript& d = user->next_dialog();
  switch (GetParam().how) {
    case 0: d.press(IDOK); break;
    case 1: d.escape(); break;
    default: d.close(); break;
  }
  run("");
  ASSERT_EQ(user->dialogs().size(), 1u);
  const win::DialogRecord& r = user->dialogs()[0];
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.template_id, 401);
  EXPECT_EQ(r.owner, user->main_window());
  EXPECT_EQ(r.caption, CP1251("О программе RoRezivi"));
  const win::DialogState* open = r.state("open");
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->controls.size(), 2u);
  EXPECT_EQ(open->controls[0].class_name, "STATIC");
  EXPECT_EQ(open->controls[0].text, "DoDudiZeza");
  EXPECT_EQ(open->controls[1].id, IDOK);
  EXPECT_EQ(open->controls[1].text, "Ok");
  EXPECT_EQ(user->paints().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, About,
                         ::testing::Values(AboutCase{"OK", 0}, AboutCase{"Escape", 1},
                                           AboutCase{"close box", 2}),
                         testnames::ByWhat());

// ---- information box -----------------------------------------------------------------------

using FileInfo = ShellTest;

TEST_F(FileInfo, WithoutAPicture) {
  // Fixes the display's aspect at 10:10, so the numbers in the box do not depend on a default.
  user->set_display_aspect(10, 10);
  user->key(VK_F2);
  run("");
  ASSERT_EQ(user->boxes().size(), 1u);
  const win::BoxRecord& box = user->boxes()[0];
  EXPECT_EQ(box.text, screen_part(640, 480, 10, 10) + CP1251("\n   НЕТ ОТКРЫТОГО ФАЙЛА"));
  EXPECT_EQ(box.caption, CP1251("О файле"));
  EXPECT_TRUE(box.information_icon());
  EXPECT_FALSE(box.beep_before);
  EXPECT_EQ(box.owner, user->main_window());
}

// Proportional mode alone adds no line about the drawn size; that needs a picture, as
// ProportionalShowsTheDrawnSize checks.
TEST_F(FileInfo, WithoutAPictureProportionalShowsNoDrawnSize) {
  user->set_display_aspect(10, 10);
  user->menu(312);
  user->key(VK_F2);
  run("");
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text,
            screen_part(640, 480, 10, 10) + CP1251("\n   НЕТ ОТКРЫТОГО ФАЙЛА"));
}

zo::Writer house() {
  // "Дом" in code page 866.
  zo::Writer w = zo::Writer::new_format(zo::kVga, 0, "PAINTER", "\x84\xAE\xAC");
  // Colour 2 is chosen twice and colour 4 once. The box must report 2 colours, so it counts
  // different colours and not colour commands.
  w.colour(2).polyline({{1000, 1000}, {5000, 1000}, {5000, 5000}});
  w.colour(4).move(100, 100).draw(200, 200);
  w.colour(2).character(300, 300, 'Z');
  return w;
}

// Takes the length and the number of commands from the writer itself, so the expectation follows
// any change to the picture. The title is expected in code page 1251 although the file stores it
// in 866.
std::string file_part(const zo::Writer& w, int colours) {
  return std::string(CP1251("\n\n   СВОЙСТВА ФАЙЛА\n\nСистема создавшая файл - PAINTER\n"
                            "Имя рисунка - Дом\nДлина файла - ")) +
         std::to_string(w.size()) + CP1251("\nКоличество цветов - ") + std::to_string(colours) +
         CP1251("\nЧисло команд - ") + std::to_string(w.commands());
}

TEST_F(FileInfo, WithAPictureShownWholeWindow) {
  user->set_display_aspect(10, 10);
  zo::Writer w = house();
  write("house.zo", w);
  // Entering the folder lets the file be named without a path, and the caption then shows just
  // "house.zo".
  enter_folder();
  user->key(VK_F2);
  run("house.zo");
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, screen_part(640, 480, 10, 10) + file_part(w, 2));
  EXPECT_EQ(user->boxes()[0].caption, CP1251("О файле house.zo"));
  EXPECT_TRUE(user->boxes()[0].information_icon());
}

TEST_F(FileInfo, ProportionalShowsTheDrawnSize) {
  user->set_display_aspect(10, 10);
  zo::Writer w = house();
  write("house.zo", w);
  enter_folder();
  // The window is wider than the picture's proportions: with square pixels the full height of 480
  // gives a width of 640, leaving 160 of the 800 columns unused.
  user->resize(800, 480);
  user->menu(312);
  user->key(VK_F2);
  run("house.zo");
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, screen_part(800, 480, 10, 10) +
                                       CP1251("Размер изображенного рисунка - 640*480\n") +
                                       file_part(w, 2));
}

TEST_F(FileInfo, LongNameIsCutToTheCaption) {
  // The prefix takes 8 bytes in code page 1251, so 71 of the 100 letters fit into 79.
  std::string name(100, 'q');
  write(name, house());
  enter_folder();
  user->key(VK_F2);
  run(name);
  ASSERT_EQ(user->boxes().size(), 1u);
  // "О файле " and as much of the name as 79 characters hold.
  EXPECT_EQ(user->boxes()[0].caption, std::string(CP1251("О файле ")) + std::string(71, 'q'));
}

}  // namespace
