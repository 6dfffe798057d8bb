// Dialog boxes, message boxes and the open-file dialog, driven by the scripted user.
#include <cstring>
#include <string>

#include "platform/user/commdlg.h"
#include "platform/user/cursor.h"
#include "user_fixture.h"

namespace usertest {
namespace {

// What the dialog procedure saw: the message, the control and the notification.
struct DialogCall {
  UINT message;
  int id;
  // The high word of lParam for WM_COMMAND, such as EN_CHANGE; 0 for a button and for the other
  // recorded messages.
  int code;
  // Lets the tests compare single calls and whole vectors of them directly.
  bool operator==(const DialogCall&) const = default;
};

// Holds both what TestDlgProc recorded and the switches that steer it. A test sets the switches
// before it runs the dialog and reads the records afterwards.
struct DialogLog {
  std::vector<DialogCall> calls;
  std::vector<std::string> texts_at_change;  // the edit text at each EN_CHANGE
  // When false, WM_CLOSE is recorded but returned as not handled, which leaves the dialog manager
  // to turn it into IDCANCEL.
  bool handle_close = true;
  bool end_on_cancel = true;
  int ok_result = 1;
  // Runs inside WM_INITDIALOG, before the scripted user acts; it may even end the dialog there.
  std::function<void(HWND)> on_init;
};
// Global because a dialog procedure is a plain function with no parameter for a test's own data.
DialogLog dlog;

// A procedure in the manner of the program's: it ends on OK and Cancel and follows the edit.
BOOL TestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // Recorded before on_init runs, so that an EN_CHANGE raised by on_init lands after it in
      // calls.
      dlog.calls.push_back({msg, 0, 0});
      if (dlog.on_init) dlog.on_init(dlg);
      return 1;
    case WM_COMMAND: {
      // The 16-bit layout of WM_COMMAND: wParam is the control's id, and the notification code
      // sits in the high word of lParam.
      dlog.calls.push_back({msg, int(wParam), int(HIWORD(DWORD(lParam)))});
      if (wParam == kEdit && HIWORD(DWORD(lParam)) == EN_CHANGE) {
        char buf[64];
        // Reading the text back within the notification checks that the edit already holds the new
        // text when EN_CHANGE arrives.
        GetDlgItemText(dlg, kEdit, buf, sizeof buf);
        dlog.texts_at_change.push_back(buf);
        return 1;
      }
      if (wParam == IDOK) {
        EndDialog(dlg, dlog.ok_result);
        return 1;
      }
      if (wParam == IDCANCEL && dlog.end_on_cancel) {
        EndDialog(dlg, 0);
        return 1;
      }
      return 0;
    }
    case WM_CLOSE:
      dlog.calls.push_back({msg, 0, 0});
      if (!dlog.handle_close) return 0;
      // The value 5 differs from the results for OK (1) and Cancel (0), so a test can tell which
      // path ended the dialog.
      EndDialog(dlg, 5);
      return 1;
    default: return 0;
  }
}

class DialogTest : public UserTest {
 protected:
  void SetUp() override {
    // Tests that loop over cases call SetUp again for each one, and then read record 0 as that
    // case's own. Switches in dlog must therefore be set after this call, which puts them back to
    // their defaults.
    UserTest::SetUp();
    dlog = DialogLog{};
  }
  // Blocks until the dialog ends and returns the value given to EndDialog, so the user's script
  // has to be queued beforehand.
  int run_dialog(int id = kPenDialog, HWND owner = 0) {
    FARPROC proc = MakeProcInstance(TestDlgProc, 1);
    int r = DialogBox(1, MAKEINTRESOURCE(id), owner, proc);
    FreeProcInstance(proc);
    return r;
  }
};

TEST_F(DialogTest, InitDialogComesFirstAndTheControlsExist) {
  HWND seen_edit = 0;
  // Capturing locals by reference works here because the dialog runs and ends inside run_dialog,
  // while they still exist.
  dlog.on_init = [&](HWND dlg) {
    seen_edit = GetDlgItem(dlg, kEdit);
    SendDlgItemMessage(dlg, kEdit, EM_LIMITTEXT, 25, 0);
    SetDlgItemText(dlg, kEdit, "7");
  };
  user().next_dialog().press(IDOK);
  EXPECT_EQ(run_dialog(), 1);
  EXPECT_NE(seen_edit, 0u);
  ASSERT_GE(dlog.calls.size(), 2u);
  EXPECT_EQ(dlog.calls[0].message, UINT(WM_INITDIALOG));
  // SetDlgItemText during WM_INITDIALOG is a change of the text too.
  EXPECT_EQ(dlog.calls[1], (DialogCall{WM_COMMAND, kEdit, int(EN_CHANGE)}));
  ASSERT_EQ(user().dialogs().size(), 1u);
  const win::DialogRecord& d = user().dialogs()[0];
  EXPECT_EQ(d.template_id, kPenDialog);
  EXPECT_EQ(d.caption, CP1251("Ширина пера"));
  EXPECT_TRUE(d.answered);
  // The script asks for no snapshot here; the state "open" is recorded anyway. Its text "7" shows
  // that it is taken after WM_INITDIALOG.
  const win::DialogState* open = d.state("open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->control(kEdit)->text, "7");
  EXPECT_EQ(open->control(IDCANCEL)->text, CP1251("Отмена"));
  EXPECT_EQ(open->control(-1)->text, CP1251("Ширина"));
}

TEST_F(DialogTest, EveryChangeOfTheEditTextNotifies) {
  dlog.on_init = [](HWND dlg) { SetDlgItemText(dlg, kEdit, "1"); };
  // Typing continues at the end of the initial "1", and \b is a backspace: 5 gives "15", two
  // backspaces give "1" and then an empty text, and 20 gives "2" and "20".
  user()
      .next_dialog()
      .type(kEdit, "5\b\b20")
      .set_text(kEdit, "150")
      .set_text(kEdit, "150")
      .press(IDOK);
  run_dialog();
  // Once for the initial text, once per keystroke, once for the whole text; the same text
  // again is no change.
  EXPECT_ELEMENTS(dlog.texts_at_change, "1", "15", "1", "", "2", "20", "150");
}

TEST_F(DialogTest, TheLimitBoundsWhatTheUserTypesButNotTheProgram) {
  dlog.on_init = [](HWND dlg) {
    SendDlgItemMessage(dlg, kEdit, EM_LIMITTEXT, 3, 0);
    SetDlgItemText(dlg, kEdit, "12345");  // the program may set more
  };
  // The over-long text is cleared first so that typing starts from nothing. Of 98765 the first
  // three characters fit the limit of 3. A text set by the user in one go is cut to the limit too,
  // so abcdef leaves "abc".
  user()
      .next_dialog()
      .snapshot("set")
      .set_text(kEdit, "")
      .type(kEdit, "98765")
      .snapshot("typed")
      .set_text(kEdit, "abcdef")
      .snapshot("pasted")
      .press(IDOK);
  run_dialog();
  const auto& d = user().dialogs()[0];
  EXPECT_EQ(d.state("set")->control(kEdit)->text, "12345");
  EXPECT_EQ(d.state("typed")->control(kEdit)->text, "987");
  EXPECT_EQ(d.state("pasted")->control(kEdit)->text, "abc");
  // "9", "98", "987" notified; the two keystrokes past the limit changed nothing.
  EXPECT_ELEMENTS(dlog.texts_at_change, "12345", "", "9", "98", "987", "abc");
}

TEST_F(DialogTest, GetDlgItemTextCopiesAtMostSizeLessOne) {
  struct Case {
    int size;
    int copied;
    const char* text;
  };
  // The size counts the terminating zero: size 4 takes "123" and the zero and returns 3. Size 1
  // has room for the zero alone, and size 30 is more than the five characters need.
  const Case cases[] = {{1, 0, ""}, {2, 1, "1"}, {4, 3, "123"}, {6, 5, "12345"}, {30, 5, "12345"}};
  dlog.on_init = [&](HWND dlg) {
    SetDlgItemText(dlg, kEdit, "12345");
    for (const auto& c : cases) {
      char buf[32];
      // The filler makes a write past the given size visible at buf[c.size]. The largest size, 30,
      // keeps that index inside the 32 bytes.
      std::memset(buf, 'x', sizeof buf);
      EXPECT_EQ(GetDlgItemText(dlg, kEdit, buf, c.size), c.copied) << c.size;
      EXPECT_STREQ(buf, c.text) << c.size;
      EXPECT_EQ(buf[c.size], 'x') << "nothing written past the size " << c.size;
    }
    char buf[4] = "abc";
    // With size 0 there is no room even for a terminator, so the buffer keeps "abc". A missing
    // control also returns 0, but with a usable size it leaves an empty string.
    EXPECT_EQ(GetDlgItemText(dlg, kEdit, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetDlgItemText(dlg, 999, buf, 4), 0);  // no such control
    EXPECT_STREQ(buf, "");
    EndDialog(dlg, 3);
  };
  EXPECT_EQ(run_dialog(), 3);
  // Ended during WM_INITDIALOG: never shown.
  EXPECT_TRUE(user().dialogs().empty());
}

TEST_F(DialogTest, ADisabledButtonCannotBePressedNorReachedWithEnter) {
  dlog.on_init = [](HWND dlg) { EnableWindow(GetDlgItem(dlg, IDOK), 0); };
  // Escape is needed at the end because neither the press nor Enter may close the dialog; the
  // snapshot before it shows that it is still open.
  user().next_dialog().press(IDOK).enter().snapshot("still").escape();
  EXPECT_EQ(run_dialog(), 0);
  EXPECT_ELEMENTS(user().refused(), "dialog press 1: disabled");
  EXPECT_FALSE(user().dialogs()[0].state("still")->control(IDOK)->enabled);
  // The complete list of calls: the press and Enter sent no WM_COMMAND at all, not merely one that
  // was ignored.
  EXPECT_ELEMENTS(dlog.calls, DialogCall{WM_INITDIALOG, 0, 0}, DialogCall{WM_COMMAND, IDCANCEL, 0});
}

TEST_F(DialogTest, EnableWindowReportsThePreviousState) {
  dlog.on_init = [](HWND dlg) {
    HWND ok = GetDlgItem(dlg, IDOK);
    EXPECT_EQ(EnableWindow(ok, 0), 0);  // was enabled
    EXPECT_NE(EnableWindow(ok, 0), 0);  // was disabled
    EXPECT_NE(EnableWindow(ok, 1), 0);
  };
  // Enter ending the dialog with 1 proves that the last EnableWindow really made the button usable
  // again.
  user().next_dialog().enter();
  EXPECT_EQ(run_dialog(), 1);
}

struct EndCase {
  const char* what;
  std::function<void(win::DialogScript&)> script;
  bool handle_close;
  int result;
  // The calls after WM_INITDIALOG, in order and complete, so an extra message fails the case as
  // well.
  std::vector<DialogCall> last_calls;
};

TEST_F(DialogTest, OkEnterCancelEscapeAndClose) {
  const EndCase cases[] = {
      {"OK button", [](auto& s) { s.press(IDOK); }, true, 1, {{WM_COMMAND, IDOK, 0}}},
      {"Enter", [](auto& s) { s.enter(); }, true, 1, {{WM_COMMAND, IDOK, 0}}},
      {"Cancel button", [](auto& s) { s.press(IDCANCEL); }, true, 0, {{WM_COMMAND, IDCANCEL, 0}}},
      {"Escape", [](auto& s) { s.escape(); }, true, 0, {{WM_COMMAND, IDCANCEL, 0}}},
      {"close, handled", [](auto& s) { s.close(); }, true, 5, {{WM_CLOSE, 0, 0}}},
      {"close, left alone: Cancel",
       [](auto& s) { s.close(); },
       false,
       0,
       {{WM_CLOSE, 0, 0}, {WM_COMMAND, IDCANCEL, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Must follow SetUp, which resets it to true.
    dlog.handle_close = c.handle_close;
    c.script(user().next_dialog());
    EXPECT_EQ(run_dialog(), c.result);
    // Skips the WM_INITDIALOG entry, which comes first in every case.
    std::vector<DialogCall> tail(dlog.calls.begin() + 1, dlog.calls.end());
    EXPECT_EQ(tail, c.last_calls);
    EXPECT_TRUE(user().dialogs()[0].answered);
  }
}

TEST_F(DialogTest, TheMainWindowPaintsDuringTheDialog) {
  HWND h = start();
  // Drops the messages of the window's start, so the counts below cover the dialog alone: one
  // paint for expose, and one WM_SIZE with one paint for resize. The sequence is not cleared and
  // still begins with the start's paint.
  rec.messages.clear();
  user().next_dialog().expose().resize(300, 200).press(IDOK);
  EXPECT_EQ(run_dialog(kPenDialog, h), 1);
  EXPECT_EQ(rec.count(WM_PAINT), 2);
  EXPECT_EQ(rec.count(WM_SIZE), 1);
  EXPECT_EQ(user().sequence("dialog /dialog paint"), "paint dialog paint paint /dialog");
  EXPECT_EQ(user().dialogs()[0].owner, h);
}

TEST_F(DialogTest, MessagesPostedForTheMainWindowWaitForItsLoop) {
  HWND h = start();
  dlog.on_init = [h](HWND) { PostMessage(h, WM_USER, 0, 0); };
  user().next_dialog().expose().press(IDOK);
  rec.messages.clear();
  run_dialog(kPenDialog, h);
  // The expose was served while the dialog was up, yet the posted message stayed in the queue;
  // run() then delivers it exactly once.
  EXPECT_EQ(rec.count(WM_USER), 0);
  run();
  EXPECT_EQ(rec.count(WM_USER), 1);
}

TEST_F(DialogTest, NoInputReachesTheMainWindowWhileTheDialogIsUp) {
  HWND h = start();
  win::input::key(h, VK_F2, 0);
  win::input::menu_command(h, kThick);
  win::input::close(h);
  user().next_dialog().press(IDOK);
  // Cleared after the three inputs, so the sum counts what reaches the window during the dialog.
  // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
  rec.messages.clear();
  run_dialog(kPenDialog, h);
  EXPECT_EQ(rec.count(WM_KEYDOWN) + rec.count(WM_COMMAND) + rec.count(WM_CLOSE), 0);
}

TEST_F(DialogTest, AnUnansweredDialogIsCancelledAndRecorded) {
  EXPECT_EQ(run_dialog(kAboutDialog), 0);  // Escape gives IDCANCEL
  ASSERT_EQ(user().dialogs().size(), 1u);
  EXPECT_FALSE(user().dialogs()[0].answered);
  EXPECT_EQ(user().sequence("dialog unanswered /dialog"), "dialog unanswered /dialog");
  // The icon static names its icon resource.
  EXPECT_EQ(user().dialogs()[0].states[0].controls[0].text, "TestIcon");

  // A procedure that ignores Escape and close is ended for it.
  SetUp();
  dlog.end_on_cancel = false;
  dlog.handle_close = false;
  // The press reaches the procedure, which ignores it, and then the script is empty. The forced
  // end returns IDCANCEL, not the 0 that the procedure's own Cancel branch would give, and the
  // dialog counts as unanswered although it had a script.
  user().next_dialog().press(IDCANCEL);  // answered, then runs out
  EXPECT_EQ(run_dialog(), IDCANCEL);
  EXPECT_FALSE(user().dialogs()[0].answered);
}

TEST_F(DialogTest, TemplatesByNumberOrName) {
  user().next_dialog().press(IDOK);
  // The text "#401" names the template by number, like MAKEINTRESOURCE(401). Number 401 therefore
  // exists, and the -1 for it further down comes from the null procedure.
  EXPECT_EQ(DialogBox(1, "#401", 0, TestDlgProc), 1);
  EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(499), 0, TestDlgProc), -1);
  EXPECT_EQ(DialogBox(1, "Missing", 0, TestDlgProc), -1);
  EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(401), 0, nullptr), -1);
  // The failed calls leave no record, so just the first one counts as a dialog.
  EXPECT_EQ(user().dialogs().size(), 1u);
}

// ---- message boxes -----------------------------------------------------------------------

TEST_F(DialogTest, MessageBoxesAreRecordedWithIconOwnerAndBeep) {
  HWND h = start();
  MessageBeep(MB_ICONHAND);
  SetCursor(LoadCursor(0, IDC_ARROW));  // a cursor change between beep and box is no matter
  EXPECT_EQ(MessageBox(h, CP1251("Файл\nплохой"), CP1251("RoRezivi: Ошибка"), MB_ICONHAND), IDOK);
  EXPECT_EQ(MessageBox(0, "Info", "About", MB_ICONINFORMATION | MB_OK), IDOK);
  MessageBeep(MB_ICONHAND);
  InvalidateRect(h, nullptr, 1);
  UpdateWindow(h);  // a paint between beep and box: the beep did not precede it
  MessageBox(h, "late", nullptr, MB_ICONHAND);

  ASSERT_EQ(user().boxes().size(), 3u);
  const auto& b = user().boxes();
  EXPECT_EQ(b[0].text, CP1251("Файл\nплохой"));
  EXPECT_EQ(b[0].caption, CP1251("RoRezivi: Ошибка"));
  EXPECT_TRUE(b[0].stop_icon());
  EXPECT_EQ(b[0].owner, h);
  EXPECT_TRUE(b[0].beep_before);
  EXPECT_TRUE(b[1].information_icon());
  EXPECT_EQ(b[1].owner, 0u);
  EXPECT_FALSE(b[1].beep_before);
  EXPECT_FALSE(b[2].beep_before);
  EXPECT_FALSE(b[0].answered);  // no script: closed with OK
  // Both beeps are listed, including the second, which a paint separated from its box.
  EXPECT_ELEMENTS(user().beeps(), MB_ICONHAND, MB_ICONHAND);
}

TEST_F(DialogTest, TheWindowRepaintsWhileAMessageBoxIsUp) {
  HWND h = start();
  // Actions queued for a box run while MessageBox is still waiting, so their events fall between
  // box and /box in the sequence.
  user().next_message_box().expose().snapshot("inside").resize(320, 240);
  rec.messages.clear();
  MessageBox(h, "x", "y", MB_ICONHAND);
  EXPECT_EQ(rec.count(WM_PAINT), 2);
  EXPECT_TRUE(user().boxes()[0].answered);
  EXPECT_EQ(user().sequence("box /box paint snapshot"), "paint box paint snapshot paint /box");
  // Two paints by then: the one from start() and the one from expose. The resize comes after the
  // snapshot.
  EXPECT_EQ(user().snapshots()[0].paints, 2u);
}

// ---- the open dialog ----------------------------------------------------------------------

const char kFilter[] = "Zo files (*.zo)\0*.zo\0All files (*.*)\0*.*\0";

// The record points into the fixture's own buffers, so a fixture must stay where it was built: a
// copy's record would still point to the buffers of the first.
struct OpenFixture {
  char file[256] = "";
  char title[256] = "";
  OPENFILENAME ofn{};
  OpenFixture(HWND owner, DWORD index, DWORD max_file = 256, DWORD max_title = 256) {
    ofn.lStructSize = 72;
    ofn.hwndOwner = owner;
    // Pairs of text and pattern, each string ended by a zero, and an empty string ends the list.
    // The literal's implicit terminator supplies that last zero.
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = index;
    ofn.lpstrFile = file;
    // The limits are parameters so that a test can declare less room than the 256 bytes really
    // there and reach the exact bound.
    ofn.nMaxFile = max_file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = max_title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  }
};

TEST_F(DialogTest, OpenDialogGetsTheRequestAndGivesPathTitleAndFilter) {
  HWND h = start();
  OpenFixture f(h, 1);
  std::strcpy(f.file, "/old/choice.zo");
  // Filter 2 is chosen although the request says 1, so the index written back can be told from the
  // one passed in.
  user().next_open_dialog().expose().choose("/pictures/cga/star.zo", 2);
  rec.messages.clear();
  EXPECT_EQ(GetOpenFileName(&f.ofn), 1);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(f.file, "/pictures/cga/star.zo");
  EXPECT_STREQ(f.title, "star.zo");
  EXPECT_EQ(f.ofn.nFilterIndex, 2u);
  // Offsets count from 0 in the full path: "/pictures/cga/" is 14 characters, so the name starts
  // at 14. The dot after "star" is at 18 and the extension starts at 19.
  EXPECT_EQ(f.ofn.nFileOffset, 14);
  EXPECT_EQ(f.ofn.nFileExtension, 19);
  EXPECT_EQ(rec.count(WM_PAINT), 1);  // painted while the dialog was up

  ASSERT_EQ(user().open_dialogs().size(), 1u);
  const win::OpenRecord& r = user().open_dialogs()[0];
  EXPECT_EQ(r.owner, h);
  // The buffer now holds the chosen path, so the record has to carry the name that stood there
  // when the dialog opened.
  EXPECT_EQ(r.initial_file, "/old/choice.zo");
  EXPECT_EQ(r.filter_index, 1u);
  EXPECT_EQ(r.flags, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].text, "Zo files (*.zo)");
  EXPECT_EQ(r.filters[0].pattern, "*.zo");
  EXPECT_EQ(r.filters[1].pattern, "*.*");
}

struct OpenCase {
  const char* what;
  // Null queues no script at all, which has to give the same outcome as an explicit cancel.
  std::function<void(win::OpenScript&)> answer;
  // Both limits include the terminating zero: "/a/bc.zo" has 8 characters and needs 9, "bc.zo" has
  // 5 and needs 6.
  DWORD max_file, max_title;
  BOOL result;
  DWORD error;
  const char* file;  // the buffers afterwards
  const char* title;
};

TEST_F(DialogTest, OpenDialogOutcomesAndBounds) {
  const OpenCase cases[] = {
      {"chosen, just fits", [](auto& s) { s.choose("/a/bc.zo"); }, 9, 6, 1, 0, "/a/bc.zo", "bc.zo"},
      {"path one too long", [](auto& s) { s.choose("/a/bc.zo"); }, 8, 6, 0, FNERR_BUFFERTOOSMALL,
       "prev", ""},
      {"title one too long", [](auto& s) { s.choose("/a/bc.zo"); }, 9, 5, 0, FNERR_BUFFERTOOSMALL,
       "prev", ""},
      {"cancelled", [](auto& s) { s.cancel(); }, 256, 256, 0, 0, "prev", ""},
      {"no answer: cancelled", nullptr, 256, 256, 0, 0, "prev", ""},
      {"failed", [](auto& s) { s.fail(0x3002); }, 256, 256, 0, 0x3002, "prev", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    OpenFixture f(0, 1, c.max_file, c.max_title);
    // A known earlier name shows that a call without success leaves the path buffer untouched; the
    // title buffer starts empty and must stay so.
    std::strcpy(f.file, "prev");
    if (c.answer) c.answer(user().next_open_dialog());
    EXPECT_EQ(GetOpenFileName(&f.ofn), c.result);
    // The result is 0 for a cancel and for a failure alike; the extended error tells them apart,
    // being 0 after a cancel.
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_STREQ(f.file, c.file);
    EXPECT_STREQ(f.title, c.title);
    EXPECT_EQ(f.ofn.nFilterIndex, 1u);
  }
}

TEST_F(DialogTest, FilterIndexIsKeptWithinTheFilters) {
  struct Case {
    DWORD in, chosen, shown, out;
  };
  // There are two filters. A request of 0 is shown as 1 and a request of 9 as 2, and a chosen 7
  // comes back as 2.
  const Case cases[] = {{0, 1, 1, 1}, {2, 2, 2, 2}, {9, 7, 2, 2}};
  for (const auto& c : cases) {
    SetUp();
    OpenFixture f(0, c.in);
    user().next_open_dialog().choose("/x.zo", c.chosen);
    EXPECT_EQ(GetOpenFileName(&f.ofn), 1);
    EXPECT_EQ(user().open_dialogs()[0].filter_index, c.shown) << c.in;
    EXPECT_EQ(f.ofn.nFilterIndex, c.out) << c.in;
    EXPECT_STREQ(f.title, "x.zo");
  }
}

TEST_F(DialogTest, ABadRecordFailsWithoutADialog) {
  EXPECT_EQ(GetOpenFileName(nullptr), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  OpenFixture f(0, 1);
  f.ofn.lStructSize = 10;
  EXPECT_EQ(GetOpenFileName(&f.ofn), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  // Both bad calls fail before the user is asked, so no request is recorded.
  EXPECT_TRUE(user().open_dialogs().empty());
}

}  // namespace
}  // namespace usertest
