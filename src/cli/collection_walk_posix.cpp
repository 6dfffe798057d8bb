// The walk of a named folder on Linux: through descriptors, one open at a time, never through
// a link.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

#include "cli/collection_walk.h"
#include "cli/collection_walk_system.h"
#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

std::string cannot_read(const char* why) {
  return printed(catalogue::text("cannot read: %s"), why);
}
std::string cannot_read(int code) { return cannot_read(std::strerror(code)); }

// What an entry is, without following a link; DT_UNKNOWN when it cannot be told.
unsigned char kind_of(int folder, const char* name, unsigned char d_type, int* code) {
  if (d_type != DT_UNKNOWN) return d_type;
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    *code = errno;
    return DT_UNKNOWN;
  }
  return S_ISDIR(st.st_mode)   ? DT_DIR
         : S_ISLNK(st.st_mode) ? DT_LNK
         : S_ISREG(st.st_mode) ? DT_REG
                               : DT_FIFO;
}

// The walk of one named folder. It holds the descriptor of the folder it is in and no
// other, and one path string that grows and shrinks with the depth, so its memory and its
// open descriptors stay the same however deep the tree is: a subfolder is entered
// relative to its parent's descriptor (never through a link), and the walk goes back up
// through "..", checked to be the folder it came from.
class Walk {
 public:
  Walk(std::string root, const std::string& leave_out, std::vector<CollectionEntry>& out)
      : root_(std::move(root)), out_(out) {
    struct stat st {};
    if (!leave_out.empty() && ::stat(leave_out.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      leave_out_ = {{st.st_dev, st.st_ino}};
  }

  void run() {
    int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fault("", errno);
    enter(fd);
    while (!chain_.empty()) {
      Frame& top = chain_.back();
      if (top.subfolders.empty()) {
        if (!leave()) return;
        continue;
      }
      const std::string name = std::move(top.subfolders.back());
      top.subfolders.pop_back();
      rel_.resize(top.rel_length);
      if (!rel_.empty()) rel_ += '/';
      rel_ += name;
      int child = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) {
        fault(rel_, errno);
        continue;
      }
      enter(child);
    }
  }

 private:
  struct Frame {
    dev_t dev;
    ino_t ino;
    size_t rel_length;                    // rel_ for this folder
    std::vector<std::string> subfolders;  // still to enter
  };

  void fault(const std::string& rel, int code) { found(rel, cannot_read(code)); }
  void found(const std::string& rel, std::string why) {
    out_.push_back(walk_entry(root_, rel, std::move(why)));
  }

  // Makes the open folder `fd` the current one, closing the one before, and lists it;
  // false when it cannot be taken (told, and `fd` closed).
  bool enter(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      fault(rel_, errno);
      ::close(fd);
      return false;
    }
    if (!chain_.empty() && leave_out_.count({st.st_dev, st.st_ino})) {
      ::close(fd);
      return false;
    }
    // A folder that is its own ancestor (a mount of a folder within itself) is not
    // entered again.
    if (!ancestors_.insert({st.st_dev, st.st_ino}).second) {
      found(rel_, cannot_read(catalogue::text("the folder is within itself")));
      ::close(fd);
      return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    chain_.push_back({st.st_dev, st.st_ino, rel_.size(), {}});
    list(chain_.back().subfolders);
    return true;
  }

  // Back to the parent of the current folder.
  bool leave() {
    const Frame done = std::move(chain_.back());
    chain_.pop_back();
    ancestors_.erase({done.dev, done.ino});
    if (chain_.empty()) {
      ::close(fd_);
      fd_ = -1;
      return true;
    }
    int parent = ::openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd_);
    fd_ = parent;
    struct stat st {};
    const Frame& up = chain_.back();
    if (parent < 0 || ::fstat(parent, &st) != 0 || st.st_dev != up.dev || st.st_ino != up.ino) {
      // The tree was moved under the walk: what is left of it is not where it was.
      found(rel_.substr(0, up.rel_length),
            cannot_read(catalogue::text("the folder was moved during the walk")));
      if (parent >= 0) ::close(parent);
      fd_ = -1;
      chain_.clear();
      return false;
    }
    return true;
  }

  // Lists the current folder: pictures and faults into out_, subfolders into `subfolders`.
  void list(std::vector<std::string>& subfolders) {
    const size_t base = rel_.size();
    int copy = ::dup(fd_);
    DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
      if (copy >= 0) ::close(copy);
      fault(rel_, errno);
      return;
    }
    for (;;) {
      errno = 0;
      const dirent* e = ::readdir(dir);
      if (!e) {
        if (errno != 0) fault(rel_.substr(0, base), errno);
        break;
      }
      const char* name = e->d_name;
      if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
      int code = 0;
      const unsigned char kind = kind_of(fd_, name, e->d_type, &code);
      rel_.resize(base);
      if (!rel_.empty()) rel_ += '/';
      rel_ += name;
      if (kind == DT_UNKNOWN) {
        fault(rel_, code);
        continue;
      }
      if (kind == DT_DIR) {
        subfolders.emplace_back(name);
        continue;
      }
      if (!ends_in_zo(name)) continue;
      bool regular = kind == DT_REG;
      if (kind == DT_LNK) {
        struct stat st {};
        if (::fstatat(fd_, name, &st, 0) != 0) {
          fault(rel_, errno);
          continue;
        }
        if (S_ISDIR(st.st_mode)) continue;  // links to folders are not followed
        regular = S_ISREG(st.st_mode);
      }
      // A pipe or a device met in a walk could wait for ever or never end: only files are
      // read.
      found(rel_, regular ? "" : cannot_read(catalogue::text("not a regular file")));
    }
    ::closedir(dir);
    rel_.resize(base);
    // Entered last name first, so that the deepest folder holds only its own subfolders.
    std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
  }

  std::string root_;
  std::vector<CollectionEntry>& out_;
  std::string rel_;  // the current path below root_
  int fd_ = -1;      // the current folder
  std::vector<Frame> chain_;
  std::set<std::pair<dev_t, ino_t>> ancestors_;
  std::set<std::pair<dev_t, ino_t>> leave_out_;  // the folder not walked, when there is one
};

}  // namespace

void walk_folder(const std::string& root, const std::string& leave_out,
                 std::vector<CollectionEntry>& out) {
  Walk(root, leave_out, out).run();
}
