// Reading a picture file whole from the command line and validating it into the loaded
// picture record, shared by the subcommands that take picture files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class LoadStatus { loaded, invalid, unreadable };

// The bytes of one file; while it lives and is loaded, Buffer points into it.
struct PictureFile {
  std::vector<uint8_t> bytes;
  uint8_t empty_block[1] = {0};  // where Buffer points for an empty file
  PictureFile() = default;
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;
  ~PictureFile();
};

// Reads the whole file (a regular file, a pipe or "-" for standard input) into `bytes`.
// On failure gives false and says why in `error`.
bool read_whole_file(const char* name, std::vector<uint8_t>& bytes, std::string& error);

// Reads the file and runs validation on it, as an opener does: FileSize and Buffer describe
// the bytes, then tstZo fills the record. `message` says what went wrong, if anything:
// "cannot read: ..." or "not a valid ZO picture: ...".
LoadStatus load_picture_file(const char* name, PictureFile& file, std::string& message);
