// Window life, the message queue, repaint, accelerators and menus.
#include "platform/gdi/framebuffer.h"
#include "platform/user/cursor.h"
#include "user_fixture.h"

namespace usertest {
namespace {

TEST_F(UserTest, CreateWindowDeliversCreateThenSizeBeforeItReturns) {
  ASSERT_TRUE(register_class());
  HWND h = create(640, 480);
  ASSERT_NE(h, 0u);
  // WM_CREATE ran while the caller's handle was still unset, and the size is the client's.
  EXPECT_ELEMENTS(rec.seen_at_create, 0u);
  // Stops the test if either message is missing, since both are indexed below.
  ASSERT_ELEMENTS(rec.kinds(), WM_CREATE, WM_SIZE);
  EXPECT_EQ(LOWORD(DWORD(rec.messages[1].lParam)), 640);
  EXPECT_EQ(HIWORD(DWORD(rec.messages[1].lParam)), 480);
  EXPECT_EQ(rec.messages[0].hwnd, h);
  // Not shown yet: nothing painted.
  EXPECT_EQ(user().paints().size(), 0u);
}

TEST_F(UserTest, ClientSizeFollowsTheMetrics) {
  // The metrics must be set before create(), which adds them to the client size. Unequal values
  // make a mix-up of frame, caption and menu show in the result.
  user().set_metric(SM_CXFRAME, 3);
  user().set_metric(SM_CYFRAME, 5);
  user().set_metric(SM_CYCAPTION, 19);
  user().set_metric(SM_CYMENU, 17);
  ASSERT_TRUE(register_class());
  HWND h = create(320, 240);
  const gdi::Framebuffer* fb = win::client_framebuffer(h);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->width(), 320);
  EXPECT_EQ(fb->height(), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
}

TEST_F(UserTest, DefaultScreenGivesTheLargeWindow) {
  // The headless screen is large enough for a 640 × 480 client area.
  EXPECT_GE(GetSystemMetrics(SM_CYFULLSCREEN), 475);
}

TEST_F(UserTest, RegistrationAndCreationFailures) {
  // No class is registered yet at this point, so there is nothing to create a window from.
  EXPECT_EQ(CreateWindow("TestClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr),
            0u);
  ASSERT_TRUE(register_class());
  EXPECT_FALSE(register_class());  // the same name twice
  WNDCLASS none;
  EXPECT_FALSE(RegisterClass(&none));  // no name, no procedure

  // A window whose WM_CREATE answers -1 is not created.
  rec.handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(create(), 0u);
  // The refused window is still taken down properly: WM_DESTROY arrives although the caller gets
  // 0.
  EXPECT_EQ(rec.count(WM_DESTROY), 1);
}

TEST_F(UserTest, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
  ASSERT_TRUE(register_class());
  HWND h = create();
  UpdateWindow(h);  // hidden: no paint
  EXPECT_EQ(rec.count(WM_PAINT), 0);
  // Showing only marks the area as needing paint; the message itself waits for UpdateWindow or the
  // loop.
  ShowWindow(h, SW_SHOWNORMAL);
  EXPECT_EQ(rec.count(WM_PAINT), 0);
  UpdateWindow(h);
  EXPECT_EQ(rec.count(WM_PAINT), 1);
  EXPECT_EQ(user().paints().size(), 1u);
  UpdateWindow(h);  // nothing invalid any more
  EXPECT_EQ(rec.count(WM_PAINT), 1);
  InvalidateRect(h, nullptr, 1);
  // UpdateWindow delivers WM_PAINT directly, so the count grows without any message loop.
  UpdateWindow(h);
  EXPECT_EQ(rec.count(WM_PAINT), 2);
}

TEST_F(UserTest, PostedMessagesComeBeforeOnePaintForSeveralInvalidations) {
  HWND h = start();
  // Drops what start() recorded; the list below then holds only what the loop delivers.
  rec.messages.clear();
  // This comes before both posts, yet WM_PAINT is delivered after them: painting waits until the
  // queue is empty, and the three requests merge into one.
  InvalidateRect(h, nullptr, 1);
  PostMessage(h, WM_USER + 1, 0, 0);
  InvalidateRect(h, nullptr, 1);
  PostMessage(h, WM_USER + 2, 0, 0);
  InvalidateRect(h, nullptr, 0);
  rec.exit_code = 7;
  EXPECT_EQ(run(), 7);
  // The script is empty, so the user then closes the window.
  EXPECT_ELEMENTS(rec.kinds(), WM_USER + 1, WM_USER + 2, WM_PAINT, WM_CLOSE, WM_DESTROY);
  // No close was scripted; the back end closed the window by itself to end the loop, and says so
  // here.
  EXPECT_TRUE(user().gave_up());
}

TEST_F(UserTest, QuitEndsTheLoopWithItsCodeAfterThePostedMessages) {
  HWND h = start();
  PostMessage(h, WM_USER, 0, 0);
  PostQuitMessage(42);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  // The zero result ends a loop, but msg is still filled in, with the code given to
  // PostQuitMessage.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 42);
}

TEST_F(UserTest, BeginPaintErasesWithTheClassBrushOnlyWhenAskedTo) {
  HWND h = start();
  const gdi::Framebuffer* fb = win::client_framebuffer(h);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->pixel(0, 0), RGB(128, 128, 128));
  // The last pixel of a 640 × 480 area, to show that the erasing reaches the far corner.
  EXPECT_EQ(fb->pixel(639, 479), RGB(128, 128, 128));

  // Draw a white box; invalidating without erasing keeps it, with erasing removes it.
  rec.paint = [](HDC dc) {
    // The box is filled with the selected brush. The pixel checked later, 15,15, lies well inside
    // it and away from the outline.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 10, 10, 20, 20);
  };
  InvalidateRect(h, nullptr, 1);
  UpdateWindow(h);
  EXPECT_EQ(fb->pixel(15, 15), RGB(255, 255, 255));
  // From here on the paints draw nothing, so a change of the pixel can come from the erasing
  // alone.
  rec.paint = nullptr;
  InvalidateRect(h, nullptr, 0);
  UpdateWindow(h);
  EXPECT_EQ(fb->pixel(15, 15), RGB(255, 255, 255));
  InvalidateRect(h, nullptr, 1);
  UpdateWindow(h);
  EXPECT_EQ(fb->pixel(15, 15), RGB(128, 128, 128));
  // Each paint was presented with the client area as it then was.
  ASSERT_EQ(user().paints().size(), 4u);
  // Paint 0 came from start(), 1 drew the box, 2 kept it and 3 erased it. The frames are copies:
  // number 1 still shows white after the window itself has gone grey.
  EXPECT_EQ(user().paints()[1].frame->pixel(15, 15), RGB(255, 255, 255));
  EXPECT_EQ(user().paints()[3].frame->pixel(15, 15), RGB(128, 128, 128));
}

TEST_F(UserTest, WhiteClassBrushAndTracedPaints) {
  ASSERT_TRUE(register_class(CS_HREDRAW | CS_VREDRAW, WHITE_BRUSH));
  // Switched on before the window is first shown, so the first paint has a trace too.
  user().trace_paints();
  HWND h = create(100, 50);
  // Set before UpdateWindow below, which makes the first paint.
  rec.paint = [](HDC dc) {
    MoveTo(dc, 1, 2);
    LineTo(dc, 30, 2);
  };
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  InvalidateRect(h, nullptr, 1);
  UpdateWindow(h);
  ASSERT_EQ(user().paints().size(), 2u);
  // 50,40 is off the line and shows the class brush; 5,2 is on the line between x = 1 and x = 30.
  EXPECT_EQ(user().paints()[0].frame->pixel(50, 40), RGB(255, 255, 255));
  EXPECT_EQ(user().paints()[0].frame->pixel(5, 2), RGB(0, 0, 0));
  // The trace holds what the procedure drew in that paint, not the erasing.
  EXPECT_EQ(user().paints()[0].trace, "M 1 2\nL 30 2\n");
  EXPECT_EQ(user().paints()[1].trace, "M 1 2\nL 30 2\n");
}

TEST_F(UserTest, AProcedureThatIgnoresPaintGetsNoEndlessPaints) {
  rec.handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The value keeps TestProc from reaching its own BeginPaint, so the procedure never marks the
    // area as painted.
    if (m == WM_PAINT) return 0;  // neither BeginPaint nor EndPaint
    return std::nullopt;
  };
  start();
  run();
  // The one paint is that of UpdateWindow in start(). Were the area still counted as invalid, the
  // loop would go on delivering WM_PAINT and never reach the close.
  EXPECT_EQ(rec.count(WM_PAINT), 1);
}

TEST_F(UserTest, CaptionThroughSetTextAndSetWindowText) {
  HWND h = start();
  static char title[100] = "First";
  // text_param carries the text's address through lParam, and SendMessage returns the procedure's
  // answer at once.
  EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, text_param(title)), 1);
  char buf[100];
  // The length leaves out the closing zero, which the buffer must still have room for.
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "First");
  SetWindowText(h, CP1251("RoRezivi - плохо"));
  EXPECT_EQ(user().caption(), CP1251("RoRezivi - плохо"));
  // The buffer bounds the copy.
  EXPECT_EQ(GetWindowText(h, buf, 4), 3);
  EXPECT_STREQ(buf, "RoR");
  // The first caption is the one create() gave to CreateWindow.
  EXPECT_ELEMENTS(user().captions(), "Test", "First", CP1251("RoRezivi - плохо"));
  SetWindowText(0, "nowhere");  // reaches no window
  EXPECT_EQ(user().captions().size(), 3u);
  // A number that is not the address of a text gives null instead of a pointer someone might
  // follow.
  EXPECT_EQ(param_text(12345), nullptr);
}

TEST_F(UserTest, CloseGoesThroughDefWindowProcToDestroy) {
  start();
  // The close is queued for the loop. TestProc has no case for WM_CLOSE, so DefWindowProc destroys
  // the window, and WM_DESTROY posts the quit.
  user().close();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(rec.count(WM_CLOSE), 1);
  EXPECT_EQ(rec.count(WM_DESTROY), 1);
  // The window was closed by the script, not by the back end running out of steps.
  EXPECT_FALSE(user().gave_up());
  EXPECT_EQ(user().sequence("create show paint destroy"), "create show paint destroy");
}

TEST_F(UserTest, ResizeSendsSizeAndRepaintsTheWholeArea) {
  HWND h = start();
  user().resize(300, 200).resize(300, 200).resize(200, 200);
  // Clears the recorder only; the resize steps stay queued, and the back end keeps its own list of
  // paints.
  rec.messages.clear();
  run();
  std::vector<std::pair<int, int>> sizes;
  for (const auto& m : rec.messages)
    if (m.message == WM_SIZE) sizes.push_back({LOWORD(DWORD(m.lParam)), HIWORD(DWORD(m.lParam))});
  // The same size twice is no change.
  EXPECT_ELEMENTS(sizes, std::pair{300, 200}, std::pair{200, 200});
  EXPECT_EQ(rec.count(WM_PAINT), 2);
  // One more than the messages counted above, because the paint made by start() is still in this
  // list. That is why the resized frames are at 1 and 2.
  ASSERT_EQ(user().paints().size(), 3u);
  EXPECT_EQ(user().paints()[1].width, 300);
  EXPECT_EQ(user().paints()[2].width, 200);
  (void)h;
}

TEST_F(UserTest, ShrinkingWithoutRedrawStylesNeedsNoPaint) {
  // Without the redraw styles a change of size does not by itself invalidate the whole area.
  ASSERT_TRUE(register_class(0));
  HWND h = create();
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  // From 640 × 480 to 600 × 400 uncovers nothing; from 600 to 700 wide uncovers a strip. With the
  // paint by UpdateWindow that makes two.
  user().resize(600, 400).resize(700, 400);
  run();
  // Only growing uncovered new pixels.
  EXPECT_EQ(rec.count(WM_PAINT), 2);
}

// One key press with the modifiers held, and the command it should bring.
struct AccelCase {
  const char* what;
  WORD vk;
  unsigned mods;
  int command;  // 0: no command
};

TEST_F(UserTest, AcceleratorsNeedTheirKeyAndExactlyTheirModifiers) {
  const AccelCase cases[] = {
      {"Ctrl+O", 'O', win::KEY_CTRL, kOpen},
      {"O alone", 'O', 0, 0},
      {"Ctrl+Shift+O", 'O', win::KEY_CTRL | win::KEY_SHIFT, 0},
      {"F2", VK_F2, 0, kInfo},
      {"Ctrl+F2", VK_F2, win::KEY_CTRL, 0},
      {"Alt+F2", VK_F2, win::KEY_ALT, 0},
      {"Shift+Insert", VK_INSERT, win::KEY_SHIFT, kInvert},
      {"Insert", VK_INSERT, 0, 0},
      {"F7, not in the table", VK_F7, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new start, because run() ends with the window destroyed and the class name
    // still taken.
    SetUp();
    start();
    HACCEL keys = LoadAccelerators(1, "TestKeys");
    ASSERT_NE(keys, 0u);
    user().key(c.vk, c.mods);
    // The key is already in the script and is not lost; only the messages of start() go.
    rec.messages.clear();
    run(keys);
    if (c.command) {
      EXPECT_ELEMENTS(rec.commands(), c.command);
      EXPECT_EQ(rec.count(WM_KEYDOWN), 0);  // taken by the table, not dispatched
      for (const auto& m : rec.messages)
        if (m.message == WM_COMMAND) {
          // The high word tells a command that came from a key from one chosen in the menu.
          EXPECT_EQ(HIWORD(DWORD(m.lParam)), 1);
        }
    } else {
      EXPECT_TRUE(rec.commands().empty());
      // A key the table does not take goes on to the window as an ordinary key, once.
      EXPECT_EQ(rec.count(WM_KEYDOWN), 1);
    }
  }
  EXPECT_EQ(LoadAccelerators(1, "NoSuchTable"), 0u);
}

TEST_F(UserTest, KeyStateWhileAKeyIsHandled) {
  start();
  std::vector<int> ctrl, shift;
  rec.handler = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN) {
      // Read while the message is handled, when the state is the one that belonged to that key
      // press.
      ctrl.push_back(GetKeyState(VK_CONTROL) < 0);
      shift.push_back(GetKeyState(VK_SHIFT) < 0);
    }
    return std::nullopt;
  };
  user().key('A', win::KEY_CTRL).key('B', win::KEY_SHIFT).key('C');
  run();
  // The third key has no modifiers and sees none: nothing stays down from the keys before it.
  EXPECT_ELEMENTS(ctrl, 1, 0, 0);
  EXPECT_ELEMENTS(shift, 0, 1, 0);
  // Letters become characters: Ctrl gives the control code, Shift the capital.
  std::vector<int> chars;
  for (const auto& m : rec.messages)
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  // These come from TranslateMessage in run(). Ctrl+A gives 'A' - 64 = 1, Shift+B gives 'B', and C
  // alone gives the small letter.
  EXPECT_ELEMENTS(chars, 1, 'B', 'c');
}

TEST_F(UserTest, TheClassMenuIsBuiltForTheWindow) {
  HWND h = start();
  HMENU m = GetMenu(h);
  ASSERT_NE(m, 0u);
  // The menu text is held in 1251 and converted for the comparison. Two spaces stand for each
  // level, and the states come from the flags in kMenuLines.
  EXPECT_EQ(cp::cp1251_to_utf8(user().menu_now()),
            "Файл\n"
            "  Открыть...\tCtrl+O #306\n"
            "  ---\n"
            "  Выход #304\n"
            "Параметры\n"
            "  Толщина\n"
            "    Тонкие #307 checked\n"
            "    Толстые #309\n"
            "  Растр #315 grayed disabled\n");
}

TEST_F(UserTest, MenuItemsAreAddressedByIdentifierInAnyPopup) {
  HWND h = start();
  HMENU m = GetMenu(h);
  // Kept as text, so that one comparison covers every item of the menu.
  std::string before = user().menu_now();

  // A missing identifier changes nothing.
  EXPECT_EQ(CheckMenuItem(m, 999, MF_CHECKED), -1);
  EXPECT_EQ(EnableMenuItem(m, 999, MF_GRAYED), -1);
  EXPECT_FALSE(DeleteMenu(m, 999, MF_BYCOMMAND));
  EXPECT_EQ(user().menu_now(), before);
  EXPECT_EQ(user().menu_changes(), 0);

  // Two levels down, in a nested popup.
  EXPECT_EQ(CheckMenuItem(m, kThin, MF_UNCHECKED), int(MF_CHECKED));
  // The answer is the state before the call: 0 here, as kThick started unchecked, and MF_CHECKED
  // for kThin above.
  EXPECT_EQ(CheckMenuItem(m, kThick, MF_CHECKED), 0);
  // Enabling clears both flags the item started with, and the answer returns both.
  EXPECT_EQ(EnableMenuItem(m, kRaster, MF_ENABLED), int(MF_GRAYED | MF_DISABLED));
  EXPECT_TRUE(DeleteMenu(m, kExit, MF_BYCOMMAND));
  EXPECT_FALSE(win::find_menu_item(m, kThin)->checked());
  EXPECT_TRUE(win::find_menu_item(m, kThick)->checked());
  EXPECT_FALSE(win::find_menu_item(m, kRaster)->grayed());
  EXPECT_EQ(win::find_menu_item(m, kExit), nullptr);
  // The four calls that found their item count; the three with 999 do not.
  EXPECT_EQ(user().menu_changes(), 4);
  EXPECT_NE(user().menu_now().find("#309 checked"), std::string::npos);
}

TEST_F(UserTest, TheUserChoosesOnlyItemsThatExistAndAreEnabled) {
  HWND h = start();
  // The choices are made in order while the loop runs. Two are refused with a reason, and the
  // script goes on to the next.
  user().menu(kThick).menu(kRaster).menu(999).menu(kOpen);
  // A step of the script, so it is taken after the choices above and while the window still
  // exists.
  user().snapshot("after");
  rec.messages.clear();
  run();
  EXPECT_ELEMENTS(rec.commands(), kThick, kOpen);
  EXPECT_ELEMENTS(user().refused(), "menu 315: disabled", "menu 999: no such item");
  ASSERT_EQ(user().snapshots().size(), 1u);
  EXPECT_EQ(user().snapshots()[0].caption, "Test");
  // The menu is remembered after the window is gone.
  EXPECT_FALSE(win::window_view(h, nullptr));
  // Choosing kThick only sent its command. TestProc does nothing with it, so the mark is still on
  // kThin.
  EXPECT_NE(user().menu_now().find("#307 checked"), std::string::npos);
}

TEST_F(UserTest, MenuInputForDisabledOrMissingItemsIsDropped) {
  // As a desktop back end reports it, without the scripted user's own check.
  HWND h = start();
  win::input::menu_command(h, kRaster);
  win::input::menu_command(h, 999);
  win::input::menu_command(h, kThick);
  // Empties the record, not the queue: input accepted above still reaches the window in run().
  rec.messages.clear();
  run();
  EXPECT_ELEMENTS(rec.commands(), kThick);
}

TEST_F(UserTest, DestroyedWindowLosesItsMenuAndIcon) {
  HICON icon = LoadIcon(1, "TestIcon");
  ASSERT_NE(icon, 0u);
  EXPECT_EQ(LoadIcon(1, "NoIcon"), 0u);
  ASSERT_NE(win::icon_resource(icon), nullptr);
  EXPECT_EQ(win::icon_resource(icon)->width, 2);
  // The failed load above added nothing to the count.
  EXPECT_EQ(win::live_icon_count(), 1);
  EXPECT_TRUE(DestroyIcon(icon));
  // The first call ended the handle, so a second one fails and does not lower the count again.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(win::live_icon_count(), 0);

  HWND h = start();
  // Taken while the window lives, since GetMenu answers 0 afterwards and the menu itself could not
  // be checked.
  HMENU m = GetMenu(h);
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(DestroyWindow(h));
  EXPECT_EQ(GetMenu(h), 0u);
  // Destroying the window ended its menu too, not just the link between them.
  EXPECT_EQ(win::menu_bar(m), nullptr);
}

TEST_F(UserTest, CursorChangesReachTheBackEnd) {
  start();
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  // The arrow was current before any SetCursor call, so it is what the first call returns.
  EXPECT_EQ(previous, arrow);
  SetCursor(previous);
  EXPECT_ELEMENTS(user().cursors(), IDC_WAIT, IDC_ARROW);
}

TEST_F(UserTest, ResetLeavesACleanPlatform) {
  // The test leaves a window, a posted message, a quit with code 3 and a changed cursor behind,
  // then installs the back end over all of it.
  HWND h = start();
  PostMessage(h, WM_USER, 0, 0);
  PostQuitMessage(3);
  SetCursor(LoadCursor(0, IDC_WAIT));
  win::Headless& fresh = win::Headless::install();
  EXPECT_FALSE(win::window_view(h, nullptr));
  EXPECT_EQ(win::cursor_id(win::current_cursor()), IDC_ARROW);
  EXPECT_TRUE(register_class());  // the class name is free again
  // No stale quit or posted message: the empty script closes the new window.
  rec = Recorder{};
  // user() has to reach the new back end, as this test did not go through SetUp().
  user_ = &fresh;
  // start() registers the class once more; that fails as a duplicate and is ignored, and the
  // window uses the class registered above.
  start();
  // A quit left from before would have ended the loop with 3.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(rec.count(WM_USER), 0);
  EXPECT_TRUE(fresh.gave_up());
}

TEST_F(UserTest, NoWindowAtAllStillEndsTheLoop) {
  MSG msg;
  // With no window and no script nothing could ever arrive, so a quit is given instead of waiting.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(UserTest, AWindowThatRefusesToCloseIsDestroyedAtTheEnd) {
  rec.handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering here keeps WM_CLOSE from DefWindowProc, which would have destroyed the window.
    if (m == WM_CLOSE) return 0;
    return std::nullopt;
  };
  start();
  run();
  // The back end asks once and then destroys the window itself. WM_DESTROY still reaches TestProc,
  // whose quit ends the loop.
  EXPECT_EQ(rec.count(WM_CLOSE), 1);
  EXPECT_EQ(rec.count(WM_DESTROY), 1);
}

}  // namespace
}  // namespace usertest
