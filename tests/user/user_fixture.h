// A tiny program of the tests' own on top of the window services: one window class whose
// procedure records every message, small resources, and the usual message loop.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

// A list compared element by element with the values given.
#define EXPECT_ELEMENTS(list, ...) \
  EXPECT_EQ(list, (std::remove_cvref_t<decltype(list)>{__VA_ARGS__}))
// The form that ends the test at once, for lists whose elements are indexed afterwards.
#define ASSERT_ELEMENTS(list, ...) \
  ASSERT_EQ(list, (std::remove_cvref_t<decltype(list)>{__VA_ARGS__}))

namespace usertest {

// Identifiers shared by the menu and the key table. kInfo and kInvert appear in the key table
// only, so their commands can come from a key but not from this menu.
constexpr int kOpen = 306, kExit = 304, kThin = 307, kThick = 309, kRaster = 315, kInfo = 313,
              kInvert = 314;
constexpr int kEdit = 403;
constexpr int kPenDialog = 402, kAboutDialog = 401;

// The first number is the depth: a popup's entries follow it one level deeper, so kThin at 2 lies
// in a popup within a popup. Tests rely on kThin starting checked and kRaster starting disabled.
inline const res::MenuLine kMenuLines[] = {
    {0, res::MenuKind::popup, CP1251("Файл"), 0, 0},
    {1, res::MenuKind::item, CP1251("Открыть...\tCtrl+O"), kOpen, 0},
    {1, res::MenuKind::separator, "", 0, 0},
    {1, res::MenuKind::item, CP1251("Выход"), kExit, 0},
    {0, res::MenuKind::popup, CP1251("Параметры"), 0, 0},
    {1, res::MenuKind::popup, CP1251("Толщина"), 0, 0},
    {2, res::MenuKind::item, CP1251("Тонкие"), kThin, MF_CHECKED},
    {2, res::MenuKind::item, CP1251("Толстые"), kThick, 0},
    {1, res::MenuKind::item, CP1251("Растр"), kRaster, MF_GRAYED | MF_DISABLED},
};
// The window class asks for its menu by this name, so it must match lpszMenuName in
// register_class().
inline const res::Menu kMenus[] = {{"TEST_MENU", kMenuLines}};

// Each entry names its modifiers in full. Ctrl+O matches the first, while O alone or Ctrl+Shift+O
// does not.
inline const ACCEL kKeys[] = {
    {FVIRTKEY | FNOINVERT | FCONTROL, 'O', kOpen},
    {FVIRTKEY | FNOINVERT, VK_F2, kInfo},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_INSERT, kInvert},
};
inline const res::Accelerators kAccelerators[] = {{"TestKeys", kKeys}};

// The label has -1 for an identifier, which keeps it apart from the edit field and the buttons.
inline const res::DialogControl kPenControls[] = {
    {"EDIT", "", kEdit, WS_BORDER | WS_TABSTOP | ES_LEFT, 53, 13, 18, 12},
    {"BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 5, 40, 14},
    {"BUTTON", CP1251("Отмена"), IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 114, 24, 40, 14},
    {"STATIC", CP1251("Ширина"), -1, SS_RIGHT | WS_GROUP, 0, 15, 50, 10},
};
inline const res::DialogControl kAboutControls[] = {
    {"STATIC", "TestIcon", -1, SS_ICON, 51, 25, 18, 20},
    {"BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 81, 40, 14},
};
inline const res::Dialog kDialogs[] = {
    {kPenDialog, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 44, 55, 163, 42,
     CP1251("Ширина пера"), "Helv", 8, kPenControls},
    {kAboutDialog, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 120, 102, "About",
     "Helv", 8, kAboutControls},
};

inline const char* const kIconRows[] = {"0f", "f0"};
// The width and height of 2 have to agree with the two rows of two characters above.
inline const res::Icon kIcons[] = {
    {"TestIcon",
     2,
     2,
     {RGB(0, 0, 0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, RGB(255, 255, 255)},
     kIconRows}};

// What the window procedure saw, and what a test wants it to do.
struct Recorder {
  // Holds messages a handler ended as well, since TestProc records before it asks the handler.
  std::vector<MSG> messages;
  HWND* created = nullptr;           // CreateWindow's result, as the caller stores it
  std::vector<HWND> seen_at_create;  // *created while WM_CREATE ran
  int exit_code = 0;
  // Called first for every message; a value ends the message with that result.
  std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;
  // Draws during WM_PAINT, between BeginPaint and EndPaint.
  std::function<void(HDC)> paint;

  std::vector<UINT> kinds() const {
    std::vector<UINT> k;
    for (const auto& m : messages) k.push_back(m.message);
    return k;
  }
  std::vector<int> commands() const {
    std::vector<int> c;
    for (const auto& m : messages)
      if (m.message == WM_COMMAND) c.push_back(m.wParam);
    return c;
  }
  // Each comparison adds 0 or 1.
  int count(UINT message) const {
    int n = 0;
    for (const auto& m : messages) n += m.message == message;
    return n;
  }
};

// Global because a window procedure is a plain function and cannot be handed the fixture. SetUp()
// and TearDown() both replace it, so nothing passes from one test to the next.
inline Recorder rec;

// Record first, then the handler, then the default treatment. A handler that answers WM_DESTROY
// itself would also skip PostQuitMessage below.
inline LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  rec.messages.push_back(MSG{hwnd, msg, wParam, lParam});
  // The test is whether there is a value, not what it is: a handler returning 0 still ends the
  // message.
  if (rec.handler)
    if (auto r = rec.handler(hwnd, msg, wParam, lParam)) return *r;
  switch (msg) {
    case WM_CREATE:
      // CreateWindow has not returned yet, so this reads the 0 that create() stored beforehand.
      if (rec.created) rec.seen_at_create.push_back(*rec.created);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (rec.paint) rec.paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // The code is read at this moment, so a test may set it any time before the window is
    // destroyed; run() returns it.
    case WM_DESTROY: PostQuitMessage(rec.exit_code); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

class UserTest : public ::testing::Test {
 protected:
  // Some tests call this again midway to start over. Installing the back end forgets windows and
  // class names, so register_class() can succeed once more.
  void SetUp() override {
    rec = Recorder{};
    user_ = &win::Headless::install();
    res::register_resources({kMenus, kAccelerators, kDialogs, kIcons});
  }
  // Handlers often capture a test's locals by reference; they are dropped here so that no later
  // test can call them.
  void TearDown() override { rec = Recorder{}; }

  win::Headless& user() { return *user_; }

  BOOL register_class(UINT style = CS_HREDRAW | CS_VREDRAW, int brush = GRAY_BRUSH) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = TestProc;
    wc.hInstance = 1;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(brush);
    wc.lpszMenuName = "TEST_MENU";
    wc.lpszClassName = "TestClass";
    return RegisterClass(&wc);
  }

  // A window whose client area is client_w × client_h, sized as a program computes it.
  HWND create(int client_w = 640, int client_h = 480) {
    // Works back from the client area to the outer size. With frames of 3 and 5, a caption of 19
    // and a menu of 17, a 320 × 240 area needs 326 × 286.
    int w = client_w + 2 * GetSystemMetrics(SM_CXFRAME);
    int h = client_h + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
            GetSystemMetrics(SM_CYMENU);
    // Cleared first, so that a handle left from an earlier window cannot pass for the new one
    // during WM_CREATE.
    hwnd_ = 0;
    rec.created = &hwnd_;
    hwnd_ = CreateWindow("TestClass", "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, w,
                         h, 0, 0, 1, nullptr);
    return hwnd_;
  }

  // Leaves the window shown and painted once. WM_CREATE, WM_SIZE and WM_PAINT are then already
  // recorded, and tests that count from here clear the messages first.
  HWND start() {
    register_class();
    HWND h = create();
    ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
    return h;
  }

  // The usual loop with the accelerator table; returns the quit message's exit code.
  int run(HACCEL keys = 0) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      // A key the table takes becomes a command and is not dispatched as a key as well.
      if (!TranslateAccelerator(hwnd_, keys, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    // GetMessage has filled msg with WM_QUIT by the time it returns 0, so wParam is the exit code.
    return msg.wParam;
  }

  HWND hwnd_ = 0;
  // Not owned. A test that installs the back end itself must point this at the new one.
  win::Headless* user_ = nullptr;
};

}  // namespace usertest
