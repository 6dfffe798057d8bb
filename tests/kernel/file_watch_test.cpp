// Watching a file, the same table on every system: what happens to the file, or beside it,
// and what the watch then says; watches that cannot be set up, and turning to a neighbour.
#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "case_name.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, holding the watched file "seen.zo" with a few bytes.
struct Watched {
  // The process id keeps test programs running at the same time out of each other's folders.
  fs::path dir = fs::path(RZ_BINARY_DIR) / ("file_watch_test_" + std::to_string(::getpid()));
  Watched() {
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    put("seen.zo", "first");
  }
  ~Watched() {
    // The error_code form does not throw; an exception leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // An empty name gives the folder with a trailing slash, which the tests below use as a path
  // without a file name.
  std::string path(const std::string& name) const { return dir.string() + "/" + name; }
  // Replaces the whole content, and the stream is closed on return, so the write is complete
  // before the watch is asked.
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
};

struct Case {
  const char* what;
  std::function<void(const Watched&)> happen;
  unsigned news;  // what take_events says then
  bool active;    // whether the watch goes on
};

const Case cases[] = {
    {"nothing happens", [](const Watched&) {}, 0, true},
    {"written in place",
     [](const Watched& w) { std::ofstream(w.path("seen.zo"), std::ios::app) << " and more"; },
     kernel::FILE_WRITTEN, true},
    {"a new file renamed over it",
     [](const Watched& w) {
       // Writing the new file under its own name is no news; the rename, which replaces seen.zo in
       // one step, is.
       w.put("seen.zo.new", "the new one, longer");
       fs::rename(w.path("seen.zo.new"), w.path("seen.zo"));
     },
     kernel::FILE_WRITTEN, true},
    {"removed", [](const Watched& w) { fs::remove(w.path("seen.zo")); }, kernel::FILE_GONE, false},
    {"removed and written again",
     [](const Watched& w) {
       // Both steps fall between two calls of take_events, so the file is there again when the
       // watch is asked: the news is FILE_WRITTEN without FILE_GONE, and the watch goes on.
       fs::remove(w.path("seen.zo"));
       w.put("seen.zo", "again, another length");
     },
     kernel::FILE_WRITTEN, true},
    {"another file of the folder written", [](const Watched& w) { w.put("other.zo", "x"); }, 0,
     true},
};

class FileWatchNews : public testing::TestWithParam<Case> {};

TEST_P(FileWatchNews, TellsWhatHappenedToTheFileOnce) {
  const Case& c = GetParam();
  // Declared before the watch, so it is destroyed after it and the folder outlasts the watch.
  const Watched w;
  kernel::FileWatch watch(w.path("seen.zo"));
  ASSERT_TRUE(watch.active());
  EXPECT_GE(watch.descriptor(), 0);
  EXPECT_EQ(watch.take_events(), 0u) << "no news before anything happens";
  c.happen(w);
  EXPECT_EQ(watch.take_events(), c.news);
  EXPECT_EQ(watch.active(), c.active);
  // Holds for the removed file too: a watch that has ended does not repeat FILE_GONE.
  EXPECT_EQ(watch.take_events(), 0u) << "the news is told once";
}

INSTANTIATE_TEST_SUITE_P(Happenings, FileWatchNews, testing::ValuesIn(cases), testnames::ByWhat());

TEST(FileWatch, AWatchThatCannotBeSetUpTellsNothing) {
  const Watched w;
  // The first path lies in a folder that does not exist, the second names no file.
  for (const std::string& path : {w.path("missing/seen.zo"), w.path("")}) {
    kernel::FileWatch watch(path);
    EXPECT_FALSE(watch.active()) << path;
    EXPECT_LT(watch.descriptor(), 0) << path;
    EXPECT_EQ(watch.take_events(), 0u) << path;
    // A watch that failed at the start stays so, even when offered a file that exists.
    EXPECT_FALSE(watch.switch_to(w.path("seen.zo"))) << path;
  }
}

TEST(FileWatch, TurnsToAFileOfTheSameFolderOnly) {
  const Watched w;
  w.put("next.zo", "second");
  fs::create_directories(w.dir / "sub");
  kernel::FileWatch watch(w.path("seen.zo"));
  ASSERT_TRUE(watch.active());
  // A refused turn must leave the watch usable, as the successful turn below relies on it.
  EXPECT_FALSE(watch.switch_to(w.path("sub/next.zo"))) << "another folder";
  EXPECT_FALSE(watch.switch_to(w.path(""))) << "no name";
  // Written while seen.zo is still the watched file, so the turn must not bring this change along
  // as news.
  w.put("next.zo", "written before the turn, longer");
  ASSERT_TRUE(watch.switch_to(w.path("next.zo")));
  EXPECT_EQ(watch.take_events(), 0u) << "what happened before the turn is no news";
  std::ofstream(w.path("seen.zo"), std::ios::app) << " and more";
  EXPECT_EQ(watch.take_events(), 0u) << "the file watched before is no longer watched";
  std::ofstream(w.path("next.zo"), std::ios::app) << " and more";
  // Shows that the silence before came from the choice of file, not from a watch that had stopped.
  EXPECT_EQ(watch.take_events(), kernel::FILE_WRITTEN);
}

}  // namespace
