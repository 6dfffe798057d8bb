// Turning the files and folders named on the command line into the list of picture files to
// work on: a folder is walked for names ending in .zo, in path order.
#pragma once
#include <string>
#include <vector>

// One entry of the list. A picture file to work on has an empty `fault`; a folder or entry
// that could not be read during the walk keeps its place in the list with the reason.
struct CollectionEntry {
  std::string path;      // as shown to the user: the name given, or FOLDER/relative path
  std::string relative;  // below the folder it was found in; the bare file name when named
  bool from_folder = false;
  std::string fault;   // "cannot read: ..." when the entry could not be read
  size_t operand = 0;  // which of the names given it came from
};

// Builds the list from the names in order. A named file is taken as it is, whatever its
// name ends in ("-" included); a named folder is walked recursively for files whose name
// ends in ".zo" in any case, sorted by path. Symbolic links to folders met in the walk are
// not followed, so a link loop cannot trap it; links to files are. An entry that cannot be
// read (a folder that cannot be listed, a link to nothing) is listed with its fault and the
// walk goes on; so is a pipe or a device met in the walk, which is not read. A folder met in
// a walk that is the folder `leave_out` (a command's output folder, however it is named) is
// not walked, so that outputs written within an input are not read as inputs next time.
std::vector<CollectionEntry> collect_pictures(const std::vector<const char*>& names,
                                              const std::string& leave_out = "");

// True when the name is a folder (following links): such a name is walked.
bool names_folder(const char* name);

// True when the name ends in ".zo" in any case.
bool ends_in_zo(const std::string& name);
