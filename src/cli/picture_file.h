// Reading a picture file from the command line and loading it as the picture, shared by
// the subcommands that take picture files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"

// Reads at most `most` bytes of the file as read_source reads a whole file; *longer tells whether
// the file holds more. A regular file longer than that is not read at all.
bool read_at_most(const char* name, uint64_t most, std::vector<uint8_t>& bytes, bool* longer,
                  std::string& error);

// What is read of a file before anything else: enough for the header and the first
// commands, so that a file whose start is already wrong is refused without reading the rest
// of it.
constexpr size_t kFirstPart = 65536;

// How much of a file read_source keeps.
enum class Keep {
  all,            // the whole file
  until_decided,  // only the first part when it already shows a fault the rest cannot mend
};

// Reads the file (a regular file, a FIFO, a pipe or "-" for standard input) into `bytes`;
// a FIFO waits for its writer, as cat waits. *length, when given, is the whole file's length
// even when only its first part is kept: a pipe's rest is then read and counted, not held
// (without `length` it is left unread). On failure gives false and says why in `error`, in
// the system's words.
bool read_source(const char* name, Keep keep, std::vector<uint8_t>& bytes, std::string& error,
                 uint64_t* length = nullptr, size_t first_part = kFirstPart);

// A file read for its text: the bytes that decide its verdict, that verdict, and the whole
// file's length.
struct JudgedFile {
  std::span<const uint8_t> bytes;  // in `held`, or in the picture's block
  offscreen::Verdict verdict;
  uint64_t length = 0;
  std::vector<uint8_t> held;
};

// Reads the file as read_source reads it with Keep::until_decided and judges it, holding
// its bytes only once: a regular file is read straight into the picture's block and judged
// there (its bytes stay in that block until offscreen::unload()). False, with the system's
// words in `error`, when it cannot be read; throws std::bad_alloc when there is no memory to
// judge bytes that were read.
bool judge_file(const char* name, JudgedFile& file, std::string& error);

// Reads the file (a regular file, a FIFO, a pipe or "-" for standard input) and loads it as
// an opener does. Reading stops early when the first `first_part` bytes already show a
// fault the rest cannot mend. `message` says what went wrong, if anything: "cannot read: "
// and the system's words for the cause, or "not a valid ZO picture: " and the fault.
offscreen::Load load_picture_file(const char* name, std::string& message,
                                  size_t first_part = kFirstPart);
