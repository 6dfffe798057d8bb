// Timers on the scripted clock, watched files and the mouse, as a window procedure sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "user_fixture.h"

namespace {

using namespace usertest;
namespace fs = std::filesystem;

class Timers : public UserTest {
 protected:
  // The clock at every WM_TIMER of the timer `id`.
  std::vector<DWORD> ticks;
  // Call it before run(), since only messages handled after it are recorded. It replaces the
  // recorder's whole handler, so a second call would stop the recording for the first id.
  // Returning nullopt leaves the message without an answer from the test.
  void record_ticks(UINT id) {
    rec.handler = [this, id](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_TIMER && wParam == id) ticks.push_back(GetTickCount());
      return std::nullopt;
    };
  }
};

TEST_F(Timers, ATimerFiresEveryIntervalUntilKilled) {
  HWND h = start();
  record_ticks(7);
  EXPECT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
  // The kill at 350 falls between the third tick and the one due at 400. The 500 ms after it leave
  // room for ticks up to 800, which would show if the kill had no effect.
  user().pause(350).act([](HWND w) { KillTimer(w, 7); }).pause(500);
  run();
  EXPECT_ELEMENTS(ticks, 100u, 200u, 300u);
}

TEST_F(Timers, SettingATimerAgainStartsItsIntervalFromNow) {
  HWND h = start();
  record_ticks(1);
  SetTimer(h, 1, 300, nullptr);
  // Restarted at 200 and at 400: it first falls due 300 ms after the last restart.
  user().pause(200).act([](HWND w) { SetTimer(w, 1, 300, nullptr); }).pause(200);
  // Set at 0, the timer would be due at 300; the restart at 200 moves that to 500, and the one at
  // 400 to 700. The last pause ends at 750, after that tick and well before a second one at 1000.
  user().act([](HWND w) { SetTimer(w, 1, 300, nullptr); }).pause(350);
  user().act([](HWND w) { KillTimer(w, 1); });
  run();
  EXPECT_ELEMENTS(ticks, 700u);
}

TEST_F(Timers, NoTimerForAWindowThatIsNotOneAndNoneLeftAfterKill) {
  start();
  EXPECT_EQ(SetTimer(0xBEEF, 1, 10, nullptr), 0u);
  // Killing a timer that was not set answers 0, and killing one that was answers 1.
  EXPECT_EQ(KillTimer(hwnd_, 5), 0);
  SetTimer(hwnd_, 5, 10, nullptr);
  EXPECT_EQ(KillTimer(hwnd_, 5), 1);
  // Long enough for ten ticks of the 10 ms timer, had it survived.
  user().pause(100);
  run();
  EXPECT_EQ(rec.count(WM_TIMER), 0);
}

class Watches : public UserTest {
 protected:
  // The file is written and closed before a test sets its watch, so this first content is not one
  // of the changes the tests count.
  void SetUp() override {
    UserTest::SetUp();
    // A folder of this run's own: builds of the same test may run at once on one machine.
    dir_ = test_files::new_folder("rz-watch-");
    file_ = (dir_ / "w.zo").string();
    std::ofstream(file_) << "first";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    UserTest::TearDown();
  }
  // Gives the kinds of change in order of arrival; it is complete only after run().
  std::vector<WPARAM> changes() const {
    std::vector<WPARAM> c;
    for (const MSG& m : rec.messages)
      if (m.message == WM_FILECHANGE) c.push_back(m.wParam);
    return c;
  }
  fs::path dir_;
  std::string file_;
};

TEST_F(Watches, WritesRenamesAndTheRemoval) {
  HWND h = start();
  ASSERT_EQ(WatchFile(h, file_.c_str()), 1);
  // Local copies let the lambdas below capture strings by value; naming the member file_ in them
  // would capture `this` instead.
  const std::string file = file_, other = (dir_ / "other.zo").string();
  const std::string temp = (dir_ / "w.zo.tmp").string();
  user().act([=](HWND) {
    std::ofstream(file) << "second";  // several writes before the loop looks: one message
    std::ofstream(file, std::ios::app) << "more";
  });
  user().act([=](HWND) { std::ofstream(other) << "another file"; });  // not ours
  // The watch follows the name and not the file first opened: replacing the file counts as
  // FILE_CHANGED, not as FILE_REMOVED, and writing the temporary file adds no message.
  user().act([=](HWND) {
    std::ofstream(temp) << "third";  // written beside it and renamed over it
    fs::rename(temp, file);
  });
  user().act([=](HWND) { fs::remove(file); });
  user().act([=](HWND) { std::ofstream(file) << "back"; });  // the watch is over by now
  run();
  EXPECT_ELEMENTS(changes(), FILE_CHANGED, FILE_CHANGED, FILE_REMOVED);
}

TEST_F(Watches, UnwatchedAndUnwatchableFilesSayNothing) {
  HWND h = start();
  EXPECT_EQ(WatchFile(h, (dir_ / "no-such-folder" / "x.zo").string().c_str()), 0);
  // An assertion, because silence after the unwatching proves something only if the watch had been
  // set.
  ASSERT_EQ(WatchFile(h, file_.c_str()), 1);
  const std::string file = file_;
  user().act([](HWND w) { UnwatchFile(w); });
  user().act([=](HWND) { std::ofstream(file) << "changed"; });
  run();
  EXPECT_TRUE(changes().empty());
}

TEST_F(Watches, AnotherFileOfTheFolderTakesTheWatchOver) {
  HWND h = start();
  const std::string first = file_, second = (dir_ / "second.zo").string();
  std::ofstream(second) << "x";
  ASSERT_EQ(WatchFile(h, first.c_str()), 1);
  ASSERT_EQ(WatchFile(h, second.c_str()), 1);
  user().act([=](HWND) { std::ofstream(first) << "the file watched before"; });
  user().act([=](HWND) { std::ofstream(second) << "the file watched now"; });
  run();
  // Two files are written but one message comes; a watch kept on both would give two.
  EXPECT_ELEMENTS(changes(), FILE_CHANGED);
}

class Mouse : public UserTest {};

TEST_F(Mouse, WheelButtonsAndMovesReachTheWindowWithTheKeysHeld) {
  HWND h = start();
  std::vector<int> ctrl_at_wheel;
  rec.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The key is asked for while the message is handled, since the state belongs to that moment. A
    // negative value means held, so the two wheel turns record 1 and then 0.
    if (msg == WM_MOUSEWHEEL) ctrl_at_wheel.push_back(GetKeyState(VK_CONTROL) < 0);
    return std::nullopt;
  };
  // Seven calls make five messages: the wheel call without a turn sends none, and the second move
  // takes the place of the first.
  user().act([](HWND w) {
    win::input::mouse_wheel(w, 10, -3, WHEEL_DELTA, win::KEY_CTRL);
    win::input::mouse_wheel(w, 10, 20, -2 * WHEEL_DELTA, 0);
    win::input::mouse_wheel(w, 10, 20, 0, 0);  // no turn: nothing
    win::input::mouse_button(w, 5, 6, true, 0);
    win::input::mouse_move(w, 7, 8, true, 0);
    win::input::mouse_move(w, 9, 10, true, win::KEY_CTRL);  // replaces the move before
    win::input::mouse_button(w, 9, 10, false, 0);
  });
  run();
  std::vector<MSG> mouse;
  for (const MSG& m : rec.messages)
    if (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) mouse.push_back(m);
  // The indexing below needs all five.
  ASSERT_EQ(mouse.size(), 5u);
  EXPECT_EQ(mouse[0].message, WM_MOUSEWHEEL);
  // The turn is read as a signed number from the low 16 bits of wParam, so turning back two
  // notches gives a negative value.
  EXPECT_EQ(int16_t(mouse[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 10);
  // A position above the window's top is negative, so the coordinate must keep its sign: read
  // unsigned, -3 would be 65533.
  EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), -3);
  EXPECT_EQ(int16_t(mouse[1].wParam), -2 * WHEEL_DELTA);
  EXPECT_ELEMENTS(ctrl_at_wheel, 1, 0);
  EXPECT_EQ(mouse[2].message, WM_LBUTTONDOWN);
  EXPECT_EQ(mouse[2].wParam, MK_LBUTTON);
  EXPECT_EQ(mouse[3].message, WM_MOUSEMOVE);
  EXPECT_EQ(mouse[3].wParam, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(GET_X_LPARAM(mouse[3].lParam), 9);
  EXPECT_EQ(mouse[4].message, WM_LBUTTONUP);
  // The flags tell the state after the release, so the left button is no longer among them.
  EXPECT_EQ(mouse[4].wParam, 0);
  (void)h;
}

}  // namespace
