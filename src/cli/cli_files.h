// Files of the commands that turn pictures into text and back: the one place where they
// read their inputs, and the test that an output would replace an input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole of a file, a pipe or "-" (standard input); false with the reason.
bool read_input(const char* name, std::vector<uint8_t>& bytes, std::string& error);

// Reads a picture only as far as its text needs: the bytes before a fault that the rest of
// the file cannot mend, or the whole; *length is the file's whole length in either case.
bool read_picture_input(const char* name, std::vector<uint8_t>& bytes, uint64_t* length,
                        std::string& error);

// Whether writing `output` would write over the file `input` names (the same device and
// inode, however either is named; "-" as input is standard input).
bool same_file(const char* input, const char* output);

// Whether writing `output` would replace the picture file `input` itself: same_file, and the
// output a regular file (a device named twice, say /dev/null, loses nothing).
bool replaces_input(const char* input, const char* output);
