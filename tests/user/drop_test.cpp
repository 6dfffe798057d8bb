// Files dropped on a window: only a window that accepts them gets WM_DROPFILES, and the drop
// handle gives the count, the lengths and the names within the caller's buffer.
#include "platform/user/shellapi.h"
#include "user_fixture.h"

namespace usertest {
namespace {

// The drop handles the window procedure received.
std::vector<HDROP> drops_seen(const Recorder& rec) {
  std::vector<HDROP> out;
  for (const auto& m : rec.messages)
    if (m.message == WM_DROPFILES) out.push_back(HDROP(m.wParam));
  return out;
}

TEST_F(UserTest, OnlyAWindowThatAcceptsFilesGetsTheDrop) {
  HWND h = start();
  user().drop({"/tmp/a.zo"});
  user().close();
  run();
  EXPECT_TRUE(drops_seen(rec).empty());

  SetUp();
  h = start();
  DragAcceptFiles(h, 1);
  user().drop({"/tmp/a.zo"}).drop({}).drop({"/tmp/b.zo"});
  run();
  // An empty drop is no drop.
  EXPECT_EQ(drops_seen(rec).size(), 2u);

  SetUp();
  h = start();
  DragAcceptFiles(h, 1);
  DragAcceptFiles(h, 0);
  user().drop({"/tmp/a.zo"});
  run();
  EXPECT_TRUE(drops_seen(rec).empty());
}

TEST_F(UserTest, TheDropHandleGivesNamesWithinTheBuffer) {
  HWND h = start();
  DragAcceptFiles(h, 1);
  struct Read {
    UINT count;
    UINT length0;
    std::string cut4;
    UINT copied4;
    std::string second;
  };
  std::vector<Read> reads;
  rec.handler = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_DROPFILES) return std::nullopt;
    HDROP d = HDROP(w);
    Read r{};
    r.count = DragQueryFile(d, 0xFFFF, nullptr, 0);
    r.length0 = DragQueryFile(d, 0, nullptr, 0);
    char small[4] = {'x', 'x', 'x', 'x'};
    r.copied4 = DragQueryFile(d, 0, small, sizeof small);
    r.cut4 = small;
    char big[64];
    r.second = DragQueryFile(d, 1, big, sizeof big) ? big : "";
    EXPECT_EQ(DragQueryFile(d, 2, big, sizeof big), 0u);  // no third file
    DragFinish(d);
    EXPECT_EQ(DragQueryFile(d, 0xFFFF, nullptr, 0), 0u);  // the handle is gone
    reads.push_back(r);
    return 0;
  };
  user().drop({"/tmp/first.zo", "/tmp/second.zo"});
  run();
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].count, 2u);
  EXPECT_EQ(reads[0].length0, 13u);
  EXPECT_EQ(reads[0].copied4, 3u);
  EXPECT_EQ(reads[0].cut4, "/tm");
  EXPECT_EQ(reads[0].second, "/tmp/second.zo");
}

}  // namespace
}  // namespace usertest
