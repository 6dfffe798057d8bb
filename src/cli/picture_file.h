// Reading a picture file whole from the command line and loading it as the picture,
// shared by the subcommands that take picture files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"

// Reads the whole file (a regular file, a pipe or "-" for standard input) into `bytes`.
// On failure gives false and says why in `error`.
bool read_whole_file(const char* name, std::vector<uint8_t>& bytes, std::string& error);

// Reads the file and loads it as an opener does. `message` says what went wrong, if
// anything: "cannot read: ..." or "not a valid ZO picture: ...".
offscreen::Load load_picture_file(const char* name, std::string& message);
