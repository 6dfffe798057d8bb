// Where the outputs of a folder command (render -d) go: below their output folder, found
// without following any link below it, so that a link planted there cannot send an output
// elsewhere, and known by the folder's device and inode, so that two outputs reaching one
// file through an alias are seen before anything is written. The output is written by its
// name in that folder, opened again the same way, so nothing found there later is followed.
#pragma once
#include <cstdint>
#include <string>

// When a file was last written: seconds since the epoch, and nanoseconds where the system
// keeps them (on Windows, whose stat keeps whole seconds, 0).
struct WriteTime {
  int64_t sec = 0;
  int64_t nsec = 0;
};

// Files are known by device and inode (on Windows: volume and file index).
struct OutputPlace {
  uint64_t folder_dev = 0;  // the folder the output goes into
  uint64_t folder_ino = 0;
  std::string name;     // its name there
  bool exists = false;  // a regular file stands there already
  uint64_t dev = 0;     // and is this file
  uint64_t ino = 0;
  WriteTime written;  // and was last written then
};

// The device and inode of the file `path` (following links); false when it cannot be told.
bool file_identity(const std::string& path, uint64_t* dev, uint64_t* ino);
// When the file `path` (following links) was last written; false when it cannot be told.
bool file_write_time(const std::string& path, WriteTime* written);

// Whether a regular file stands at the placed output and was written no earlier than the
// file `input`, as make judges a target: what the place found at the output's name, without
// following a link, against the input through its links.
bool placed_not_older(const OutputPlace& place, const std::string& input);

// Makes the folders of `relative` (a path of names below the open folder `top`, without
// "." or "..") one by one, each opened without following a link, and looks at its last
// name. False with the reason when a folder on the way is a link or no folder, or when a
// link or anything but a regular file stands at the output's name.
bool place_output(int top, const std::string& relative, OutputPlace* place, std::string* why);

// Opens the folder of a placed output again, when it is written, the same way: the
// descriptor, to write the output's name in with out::write_whole_file_at, or -1 with the
// reason when a folder on the way is now a link, or the folder is no longer the one placed.
int open_placed_folder(int top, const std::string& relative, const OutputPlace& place,
                       std::string* why);
