// Where the outputs of a folder command (render -d) go: below their output folder, found
// without following any link below it, so that a link planted there cannot send an output
// elsewhere, and known by the folder's device and inode, so that two outputs reaching one
// file through an alias are seen before anything is written.
#pragma once
#include <sys/types.h>

#include <string>

struct OutputPlace {
  dev_t folder_dev = 0;  // the folder the output goes into
  ino_t folder_ino = 0;
  std::string name;     // its name there
  bool exists = false;  // a regular file stands there already
  dev_t dev = 0;        // and is this file
  ino_t ino = 0;
};

// Makes the folders of `relative` (a path of names below the open folder `top`, without
// "." or "..") one by one, each opened without following a link, and looks at its last
// name. False with the reason when a folder on the way is a link or no folder, or when a
// link or anything but a regular file stands at the output's name.
bool place_output(int top, const std::string& relative, OutputPlace* place, std::string* why);
