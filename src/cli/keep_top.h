// --keep-top for the commands that write below an output folder (render -d, salvage -d):
// the outputs of each folder named on the command line go below a folder of that folder's
// own name ("render -d out a/pics b/art" writes out/pics/... and out/art/...), so that two
// folders holding the same inner names no longer write the same outputs. Files named stay
// at the top of the output folder. The path a --shard hash is taken over stays the path
// below the folder named, so a file lands in the same shard with and without --keep-top.
#pragma once
#include <string>
#include <vector>

#include "cli/collection_walk.h"

// The name a folder named keeps below the output folder: its last path component, trailing
// separators aside; for ".", ".." or a name ending in one, the name of the folder it stands
// for. Empty for a root folder, which has no name of its own.
std::string kept_folder_name(const std::string& folder);

// The kept name of each operand that is a folder ("" for a file), in the operands' order.
// False after telling why on standard error, nothing written, when a folder has no name of
// its own or two folders named would keep the same name ("a/pics" and "b/pics").
bool keep_top_names(const char* command, const std::vector<const char*>& operands,
                    std::vector<std::string>* names);

// The entry's output path below the output folder, before a format's ending is put in
// place: its path below the folder it was found in, under that folder's kept name when
// `names` holds them (--keep-top); a file named is its bare name either way.
std::string output_relative(const CollectionEntry& entry, const std::vector<std::string>& names);
