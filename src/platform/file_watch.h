// Watching one file for changes: writes to it, a new file renamed over it, its removal.
#pragma once
#include <cstdint>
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
  // This system's part of the watch (file_watch_posix.cpp, file_watch_win32.cpp,
  // file_watch_web.cpp).
  void start();                                 // sets fd_ for dir_ and name_, or leaves it -1
  bool drop_news(const std::string& new_name);  // before name_ turns to new_name; false: ended
  unsigned news();                              // what happened since the last call
  void stop();                                  // closes fd_

  int fd_ = -1;
  std::string dir_;   // the folder
  std::string name_;  // the file's name in it
  // The file as it was last looked at, where the system's watch is a look at the file itself
  // rather than news from the system: whether it is there, its size, its time of writing and
  // its identity (the volume and the file's index in it).
  struct Seen {
    bool exists = false;
    uint64_t size = 0, written = 0, volume = 0, index = 0;
    bool operator==(const Seen&) const = default;
  } seen_;
};

}  // namespace kernel
