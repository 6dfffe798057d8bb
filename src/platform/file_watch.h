// Watching one file for changes: writes to it, a new file renamed over it, its removal.
#pragma once
#include <string>

namespace kernel {

// What happened to a watched file since it was last asked.
enum : unsigned { FILE_WRITTEN = 1, FILE_GONE = 2 };

// Watches the file `path` (a name of the file system) through its folder, so that a writer
// that replaces the file by renaming a new one over it is seen as well as one that writes in
// place. A watch that could not be set up reports nothing and has no descriptor.
class FileWatch {
 public:
  explicit FileWatch(const std::string& path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool active() const { return fd_ >= 0; }
  // A descriptor that becomes readable when something happened (-1: none), for waiting.
  int descriptor() const { return fd_; }
  // Watches `path` instead, if it lies in the same folder: true then, and the news so far
  // (of the file watched before) is dropped. Cheaper than a new watch, whose setting up and
  // ending make the system wait.
  bool switch_to(const std::string& path);
  // FILE_WRITTEN and FILE_GONE for what happened since the last call; never waits. After
  // FILE_GONE the watch reports nothing more.
  unsigned take_events();

 private:
  int fd_ = -1;
  std::string dir_;   // the folder
  std::string name_;  // the file's name in it
};

}  // namespace kernel
