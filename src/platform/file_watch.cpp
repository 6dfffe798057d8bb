// The file watch's part that every system shares: the path cut into folder and name, and
// the watch ended once the file is gone; the system's part tells what happened.
#include "platform/file_watch.h"

#include "platform/path_split.h"

namespace kernel {
namespace {

// The folder without its final separator ("." for a bare name, "/" for the root) and the
// name in it.
void split(const std::string& path, std::string* dir, std::string* name) {
  size_t slash = std::string::npos;
  for (size_t i = path.size(); i > 0 && slash == std::string::npos; --i)
    if (path_split::is_separator(path[i - 1])) slash = i - 1;
  *dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileWatch::FileWatch(const std::string& path) {
  split(path, &dir_, &name_);
  if (!name_.empty()) start();
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) stop();
}

bool FileWatch::switch_to(const std::string& path) {
  std::string dir, name;
  split(path, &dir, &name);
  if (fd_ < 0 || dir != dir_ || name.empty()) return false;
  if (!drop_news(name)) return false;
  name_ = name;
  return true;
}

unsigned FileWatch::take_events() {
  if (fd_ < 0) return 0;
  const unsigned happened = news();
  if (happened & FILE_GONE) {
    stop();
    fd_ = -1;
  }
  return happened;
}

}  // namespace kernel
