// Going through a folder, looking closer and following the shown file, with the whole
// program in front of the scripted user: the order and the ends, the zoom's arithmetic and
// what a zoomed paint shows, and a file read again once its writes have settled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "case_name.h"
#include "picture/open.h"
#include "picture/picture.h"
#include "platform/user/user.h"
#include "render/drawlines.h"
#include "shell/browse.h"
#include "shell/commands.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "shell/zoom.h"
#include "shell_support.h"

namespace {

std::string bytes_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- zoom arithmetic -------------------------------------------------------------------------

TEST(ZoomArithmetic, StepsOfFiveQuartersTruncated) {
  struct Case {
    int32_t side;
    int16_t step;
    int32_t want;
  } cases[] = {
      {640, 0, 640}, {640, 1, 800}, {640, 2, 1000}, {640, 3, 1250},
      {480, 3, 937}, {1, 5, 1},     {3, 1, 3},      {0, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zoomed_side(c.side, c.step), c.want) << c.side << "/" << c.step;
}

TEST(ZoomArithmetic, TheLargestAreaTheRenderersArithmeticHolds) {
  struct Case {
    int32_t w, h;
    int16_t want;
  } cases[] = {
      {1920, 1080, 8},  // 11440 x 6435 at 8 steps; 9 would pass 32768 * 3072 pixels
      {640, 480, 12},   // 9318 x 6986
      {320, 240, 16},   // 11094 x 8320
      {30000, 100, 0},  // 37500 would pass 32413 across
      {16000, 100, 3},  // 31250 x 195
      {0, 480, 0},
  };
  for (const Case& c : cases) {
    const int16_t n = zoom_steps_allowed(c.w, c.h);
    EXPECT_EQ(n, c.want) << c.w << "x" << c.h;
    const int32_t w = zoomed_side(c.w, n), h = zoomed_side(c.h, n);
    EXPECT_LE(w, kMaxZoomedWidth);
    EXPECT_LE(h, kMaxZoomedHeight);
    EXPECT_LE(int64_t{w} * h, kMaxZoomedPixels);
    // The character-pen product of the widest pen still fits 16 bits.
    EXPECT_LE(int64_t{w} * 200 * h / 614400, 32767);
  }
}

TEST(ZoomArithmetic, TheViewStaysWithinTheAreaOrCentresIt) {
  struct Case {
    int32_t view, side, client, want;
  } cases[] = {
      {-5, 800, 640, 0},   {100, 800, 640, 100}, {161, 800, 640, 160},
      {50, 600, 640, -20}, {0, 640, 640, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(view_within(c.view, c.side, c.client), c.want);
}

// ---- with the program ------------------------------------------------------------------------

class Browse : public ShellTest {};

TEST_F(Browse, PageDownAndUpInTheOrderAPersonExpectsAndOnlyABeepAtTheEnds) {
  write("b1.ZO", sample_picture(zo::kCga));
  write("A10.zo", sample_picture(zo::kEga));
  write("a2.zo", sample_picture(zo::kVga));
  write_bytes("a3.zo", "not a picture");
  write_bytes("notes.txt", "text");
  user->key(VK_NEXT).key(VK_NEXT).key(VK_NEXT).key(VK_NEXT);  // a3 (invalid), A10, b1, end
  user->key(VK_HOME).key(VK_PRIOR).key(VK_END);
  enter_folder();
  run("a2.zo");

  std::vector<std::string> shown;
  for (const std::string& c : user->captions()) shown.push_back(cp::cp1251_to_utf8(c));
  EXPECT_EQ(shown, (std::vector<std::string>{"RoRezivi", "RoRezivi - a2.zo", "RoRezivi",
                                             "RoRezivi - A10.zo", "RoRezivi - b1.ZO",
                                             "RoRezivi - a2.zo", "RoRezivi - b1.ZO"}));
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, named(format_error_f, "a3.zo"));
  EXPECT_TRUE(user->boxes()[0].beep_before);
  // One beep for the invalid file, one at each end (Page Down past b1, Page Up before a2).
  EXPECT_EQ(user->beeps().size(), 3u);
}

TEST_F(Browse, NothingShownNothingToBrowse) {
  user->key(VK_NEXT).key(VK_END);
  run();
  EXPECT_EQ(user->beeps().size(), 2u);
  EXPECT_EQ(user->captions().size(), 1u);
}

TEST_F(Browse, SpaceAndBackspaceWithCtrlAreNotBrowsing) {
  write("a.zo", sample_picture());
  write("b.zo", sample_picture());
  user->key(VK_SPACE, win::KEY_CTRL).key(VK_SPACE).key(VK_BACK);
  run(path("a.zo"));
  std::vector<std::string> c(user->captions().begin() + 2, user->captions().end());
  EXPECT_EQ(c, (std::vector<std::string>{"RoRezivi - b.zo", "RoRezivi - a.zo"}));
}

TEST_F(Browse, ZoomingPaintsALargerAreaAndZoomOneIsTheNormalPaint) {
  const std::string file = write("a.zo", sample_picture());
  user->snapshot("normal");
  user->key(VK_OEM_PLUS, win::KEY_CTRL).key(VK_ADD, win::KEY_CTRL).snapshot("zoomed");
  user->key(VK_RIGHT).key(VK_DOWN);
  user->act([](HWND h) {
    win::input::mouse_button(h, 100, 100, true, 0);
    win::input::mouse_move(h, 90, 95, true, 0);
    win::input::mouse_button(h, 90, 95, false, 0);
  });
  user->key('0', win::KEY_CTRL);
  run(file);

  const auto& paints = user->paints();
  ASSERT_GE(paints.size(), 7u);
  // The zoomed paints drew parts of a larger picture; the last is the first again.
  const auto first = paints.front().frame->pixels();
  const auto last = paints.back().frame->pixels();
  EXPECT_TRUE(std::equal(first.begin(), first.end(), last.begin(), last.end()));
  EXPECT_FALSE(std::equal(first.begin(), first.end(), paints[1].frame->pixels().begin(),
                          paints[1].frame->pixels().end()));
  EXPECT_EQ(zoom_step, 0);
  EXPECT_EQ(dx, 640);
  EXPECT_EQ(dy, 480);
}

TEST_F(Browse, TheRasterFontClearedByZoomingStaysOffAtTheNormalView) {
  const std::string file = write("a.zo", sample_picture(zo::kVga));
  int16_t raster_before = 0, raster_zoomed = 1, raster_after = 1;
  user->menu(IDM_RASTER).act([&](HWND) { raster_before = matr; });
  user->key(VK_OEM_PLUS, win::KEY_CTRL).act([&](HWND) { raster_zoomed = matr; });
  user->key('0', win::KEY_CTRL).act([&](HWND) { raster_after = matr; }).snapshot("normal");
  run(file);
  EXPECT_EQ(raster_before, 1);
  EXPECT_EQ(raster_zoomed, 0);
  EXPECT_EQ(raster_after, 0);
  const std::string& menu = user->snapshots().back().menu;
  EXPECT_FALSE(menu_checked(menu, IDM_RASTER));
  EXPECT_FALSE(menu_grayed(menu, IDM_RASTER)) << "the normal view allows it again";
}

TEST_F(Browse, ZoomKeepsThePointUnderThePointerAndPanningStopsAtTheEdges) {
  write("a.zo", sample_picture());
  int16_t steps = 0;
  int32_t vx = 0, vy = 0, area_w = 0;
  user->act([](HWND h) { win::input::mouse_wheel(h, 100, 50, 2 * WHEEL_DELTA, win::KEY_CTRL); });
  user->act([&](HWND) {
    steps = zoom_step;
    vx = view_x;
    vy = view_y;
    area_w = dx;
  });
  // Far to the left and up: the view stops at the area's corner.
  for (int i = 0; i < 20; ++i) user->key(VK_LEFT).key(VK_UP);
  user->act([&](HWND) {
    EXPECT_EQ(view_x, 0);
    EXPECT_EQ(view_y, 0);
  });
  run(path("a.zo"));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(area_w, 1000);
  // (0 + 100) * 1000 / 640 - 100, (0 + 50) * 750 / 480 - 50
  EXPECT_EQ(vx, 56);
  EXPECT_EQ(vy, 28);
}

// ---- the deepest zoom against the characters at the picture's edges --------------------------

// A character whose stroke cells reach past the right or the bottom edge of the picture, at
// the deepest zoom of an elongated client area (normal display: the area is the client).
struct EdgeCase {
  const char* what;
  int client_w, client_h;
  int16_t steps;    // the most zoom steps of that client area
  int rows;         // the picture's screen height
  int x, y, code;   // the character
  bool across;      // a wide area with the character at its right end, else a tall one
  bool near_shown;  // part of the character lies within the area
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

// '_' reaches 350 units right, '|' 780 below at 60-unit rows, 'p' 1028 below at 480/7.
const EdgeCase edge_cases[] = {
    {"wide, 480 rows, _ to the right of x 32000", 1144, 100, 14, zo::kVga, 31950, 0, '_', true,
     true},  // 15 steps: 32476 wide
    {"wide to the limit, 480 rows", 1142, 100, 15, zo::kVga, 32000, 0, '_', true, false},
    {"tall, 200 rows, a bar below y 24000", 100, 1144, 14, zo::kCga, 0, 23800, '|', false, true},
    {"tall, 350 rows, p at the bottom edge", 100, 1112, 14, zo::kEga, 0, 24000, 'p', false,
     false},  // 15 steps: 31566 high
    {"tall to the limit, 350 rows", 100, 1107, 15, zo::kEga, 0, 24000, 'p', false, false},
};

class ZoomEdge : public ShellTest, public ::testing::WithParamInterface<EdgeCase> {};

// A device point past 32767 would wrap to the far side of the zoomed area and the stroke to
// it would cross the whole picture; the far end of the area must show what it shows without
// the character, and the near end the character.
TEST_P(ZoomEdge, ACharacterAtTheEdgeStaysThereAtTheDeepestZoom) {
  const EdgeCase& c = GetParam();
  zo::Writer with = zo::Writer::new_format(c.rows, 0, "ZOTEST", "edge");
  with.colour(14).character(c.x, c.y, c.code);
  zo::Writer without = zo::Writer::new_format(c.rows, 0, "ZOTEST", "edge");
  without.colour(14).move(c.x, c.y);
  const std::string file = write("a.zo", with);
  write("b.zo", without);

  int16_t steps = 0;
  int32_t area_w = 0, area_h = 0;
  user->resize(c.client_w, c.client_h);
  for (const char* name : {"a", "b"}) {
    for (int i = 0; i < 40; ++i) user->key(VK_OEM_PLUS, win::KEY_CTRL);
    user->act([&](HWND h) {
      steps = zoom_step;
      area_w = dx;
      area_h = dy;
      if (pan_view(-100000, -100000)) InvalidateRect(h, nullptr, 1);
    });
    user->snapshot(std::string(name) + " far");
    user->act([&](HWND h) {
      if (pan_view(c.across ? 100000 : 0, c.across ? 0 : 100000)) InvalidateRect(h, nullptr, 1);
    });
    user->snapshot(std::string(name) + " near");
    user->key(VK_NEXT);
  }
  run(file);

  // The deepest zoom the limits allow was reached.
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(area_w, zoomed_side(c.client_w, c.steps));
  EXPECT_EQ(area_h, zoomed_side(c.client_h, c.steps));

  const auto frame = [&](const std::string& label) {
    for (const auto& s : user->snapshots())
      if (s.label == label && s.paints > 0) return user->paints()[s.paints - 1].frame->pixels();
    ADD_FAILURE() << "no paint before " << label;
    return std::span<const uint8_t>{};
  };
  const auto far_with = frame("a far"), far_without = frame("b far");
  EXPECT_TRUE(std::equal(far_with.begin(), far_with.end(), far_without.begin(), far_without.end()))
      << "the character wrapped to the far side of the zoomed area";
  if (c.near_shown) {
    const auto near_with = frame("a near"), near_without = frame("b near");
    EXPECT_FALSE(
        std::equal(near_with.begin(), near_with.end(), near_without.begin(), near_without.end()))
        << "the character is missing at its edge";
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ZoomEdge, ::testing::ValuesIn(edge_cases), testnames::ByWhat());

TEST_F(Browse, AWrittenFileIsReadAgainOnceItsWritesHaveSettled) {
  const std::string file = write("w.zo", sample_picture(zo::kVga));
  const std::string bytes_cga = [&] {
    write("cga.zo", sample_picture(zo::kCga));
    std::ifstream in(path("cga.zo"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  int16_t ymax_before_settle = 0;
  // Three writes 100 ms apart, each within the quiet interval of the one before.
  for (int i = 0; i < 3; ++i) {
    user->act([=](HWND) { std::ofstream(file, std::ios::binary) << bytes_cga; });
    user->pause(100);
  }
  user->pause(150).act([&](HWND) { ymax_before_settle = f_ymax; });
  user->pause(200);
  // Now five invalid writes: one message.
  for (int i = 0; i < 5; ++i) {
    user->act([=](HWND) { std::ofstream(file, std::ios::binary) << "broken"; });
    user->pause(50);
  }
  user->pause(400);
  user->act([=](HWND) { std::filesystem::remove(file); });
  user->pause(400);
  user->act([=](HWND) { std::ofstream(file, std::ios::binary) << bytes_cga; });
  user->pause(400);
  run(file);

  EXPECT_EQ(ymax_before_settle, 479) << "read again before the writes settled";
  ASSERT_EQ(user->boxes().size(), 1u);
  EXPECT_EQ(user->boxes()[0].text, named(format_error_f, "w.zo"));
  // The start, the settled rewrite, the invalid one; nothing after the removal.
  std::vector<std::string> c = user->captions();
  EXPECT_EQ(c, (std::vector<std::string>{"RoRezivi", "RoRezivi - " + file, "RoRezivi - w.zo",
                                         "RoRezivi"}));
  EXPECT_EQ(FileSize, 0u);
}

TEST_F(Browse, AReloadKeepsTheViewAndAnotherPictureStartsNormal) {
  const std::string file = write("a.zo", sample_picture(zo::kVga));
  write("b.zo", sample_picture());
  const std::string cga = bytes_of(write("cga.zo", sample_picture(zo::kCga)));
  int16_t after_reload = -1, rows_after_reload = 0;
  user->key(VK_OEM_PLUS, win::KEY_CTRL);
  user->act([=](HWND) { std::ofstream(file, std::ios::binary) << cga; });
  user->pause(400).act([&](HWND) {
    after_reload = zoom_step;
    rows_after_reload = f_ymax;
  });
  user->key(VK_NEXT);
  run(file);
  EXPECT_EQ(rows_after_reload, 199) << "the rewritten file was not read again";
  EXPECT_EQ(after_reload, 1);
  EXPECT_EQ(zoom_step, 0);
  // After the start and the command line's file: read again as a chosen file, so the caption
  // names its title; then the next picture.
  ASSERT_EQ(user->captions().size(), 4u);
  EXPECT_EQ(std::vector<std::string>(user->captions().begin() + 2, user->captions().end()),
            (std::vector<std::string>{"RoRezivi - a.zo", "RoRezivi - b.zo"}));
}

// A picture opened in the open dialog or dropped on the window is the one browsed from and
// followed, in its own folder, not the one the command line named.
enum class Opener { dialog, drop };
struct OpenerCase {
  const char* what;
  Opener how;
};
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.what; }

class BrowseAfter : public ShellTest, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(BrowseAfter, TheOpenedPicturesFolderIsBrowsedAndItsFileFollowed) {
  std::filesystem::create_directories(path("one"));
  std::filesystem::create_directories(path("two"));
  const std::string first = write("one/a.zo", sample_picture());
  write("one/c.zo", sample_picture());
  const std::string opened = write("two/b.zo", sample_picture(zo::kVga));
  write("two/d.zo", sample_picture(zo::kEga));
  const std::string cga = bytes_of(write("cga.zo", sample_picture(zo::kCga)));

  if (GetParam().how == Opener::dialog) {
    user->key('O', win::KEY_CTRL);
    user->next_open_dialog().choose(opened, 1);
  } else {
    user->drop({opened});
  }
  int16_t rows_after_rewrite = 0;
  user->act([=](HWND) { std::ofstream(opened, std::ios::binary) << cga; });
  user->pause(400).act([&](HWND) { rows_after_rewrite = f_ymax; });
  // The file of the command line is no longer followed: its rewrite does nothing.
  user->act([=](HWND) { std::ofstream(first, std::ios::binary) << "broken"; });
  user->pause(400);
  user->key(VK_NEXT).key(VK_NEXT);  // d.zo of two/, then its end
  run(first);

  EXPECT_EQ(rows_after_rewrite, 199) << "the opened file was not read again";
  EXPECT_TRUE(user->boxes().empty());
  // After the start and the command line's file: the opened one, read again, then d.zo.
  ASSERT_EQ(user->captions().size(), 5u);
  EXPECT_EQ(std::vector<std::string>(user->captions().begin() + 2, user->captions().end()),
            (std::vector<std::string>{"RoRezivi - b.zo", "RoRezivi - b.zo", "RoRezivi - d.zo"}));
  EXPECT_EQ(f_ymax, 349);
  EXPECT_EQ(user->beeps().size(), 1u);  // Page Down at the end of two/
}

const OpenerCase opener_cases[] = {{"the open dialog", Opener::dialog}, {"a drop", Opener::drop}};
INSTANTIATE_TEST_SUITE_P(Openers, BrowseAfter, ::testing::ValuesIn(opener_cases),
                         testnames::ByWhat());

}  // namespace
