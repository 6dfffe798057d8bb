// Reading a picture file from the command line and loading it as the picture, shared by
// the subcommands that take picture files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"

// Reads the whole file (a regular file, a FIFO, a pipe or "-" for standard input) into
// `bytes`; a FIFO waits for its writer, as cat waits. On failure gives false and says why
// in `error`, in the system's words.
bool read_whole_file(const char* name, std::vector<uint8_t>& bytes, std::string& error);

// Reads at most `most` bytes of the file as read_whole_file does; *longer tells whether
// the file holds more. A regular file longer than that is not read at all.
bool read_at_most(const char* name, uint64_t most, std::vector<uint8_t>& bytes, bool* longer,
                  std::string& error);

// What is read of a file before anything else: enough for the header and the first
// commands, so that a file whose start is already wrong is refused without reading the rest
// of it.
constexpr size_t kFirstPart = 65536;

// Reads the file as read_whole_file does, but stops after the first `first_part` bytes
// when they already show a fault the rest cannot mend; *length is the whole file's length
// all the same (a pipe's rest is read and counted, not held).
bool read_until_decided(const char* name, std::vector<uint8_t>& bytes, uint64_t* length,
                        std::string& error, size_t first_part = kFirstPart);

// Reads the file (a regular file, a FIFO, a pipe or "-" for standard input) and loads it as
// an opener does. Reading stops early when the first `first_part` bytes already show a
// fault the rest cannot mend. `message` says what went wrong, if anything: "cannot read: "
// and the system's words for the cause, or "not a valid ZO picture: " and the fault.
offscreen::Load load_picture_file(const char* name, std::string& message,
                                  size_t first_part = kFirstPart);
