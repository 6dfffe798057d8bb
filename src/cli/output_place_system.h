// The system's side of the places of outputs (output_place_posix.cpp, output_place_win32.cpp):
// one folder opened below another without following a link, what stands at a name, and a
// folder's identity. Plain types only.
#pragma once
#include <cstdint>
#include <string>

#include "cli/output_place.h"

// Why a folder on the way could not be opened.
struct FolderFault {
  enum class Kind {
    cannot_make,   // it was missing and could not be made
    not_a_folder,  // a link or a file stands in its place
    other,
  } kind = Kind::other;
  std::string words;  // the system's, for cannot_make and other
};

// Opens the folder `name` in the open folder `folder` without following a link there, making
// it first when it is missing and `make`: its descriptor, or -1 with the fault.
int open_folder_in(int folder, const std::string& name, bool make, FolderFault* fault);

// What stands at a name in an open folder, the link itself where one stands there.
enum class AtName { nothing, file, folder, link, other, unknown };
// What stands at `name` in `folder`: for a file its identity and when it was last written
// too; for unknown, *why.
AtName what_stands_at(int folder, const std::string& name, uint64_t* dev, uint64_t* ino,
                      WriteTime* written, std::string* why);

// The identity of the open folder `folder`; false with the reason when it cannot be told.
bool folder_identity(int folder, uint64_t* dev, uint64_t* ino, std::string* why);
