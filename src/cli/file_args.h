// The arguments of the commands that take one input and at most one output (dump, build,
// salvage): FILE, -o OUT, -h/--help, "--" to end the options, and any extra options a
// command names. Faults are told on standard error in the command's own words.
#pragma once
#include <cstdio>

struct FileCommand {
  const char* name;            // "dump": messages begin "rorezivi-cli dump: "
  const char* input_word;      // "file" or "text": "no file named", "one file at a time"
  const char* output_example;  // "GOOD.zo" for "no output named (-o GOOD.zo)"; null: no -o
  void (*usage)(FILE* out);
  // Extra options that take a value ("--render"); null-terminated, may be null.
  const char* const* value_options = nullptr;
};

struct FileArgs {
  const char* input = nullptr;
  const char* output = nullptr;
  const char* values[4] = {};  // the extra options' values, in the order they are named
};

// Reads the arguments; -1 to go on with `args`, else the exit status to end with (0 after
// the help, 2 after a fault).
int read_file_args(const FileCommand& command, int argc, char** argv, FileArgs* args);
