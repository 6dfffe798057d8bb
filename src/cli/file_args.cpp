/*
 * Walks the arguments once, storing pointers into argv rather than copies, and checks only
 * afterwards that the required names are there. The caller's FileCommand decides which options
 * exist and how faults are worded.
 */
#include "cli/file_args.h"

#include <cstring>

#include "cli/cli.h"

int read_file_args(const FileCommand& c, int argc, char** argv, FileArgs* args) {
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    // A lone - is not an option and is taken as the input.
    if (options && a[0] == '-' && a[1] != 0) {
      if (!std::strcmp(a, "--")) {
        options = false;
        continue;
      }
      if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
        c.usage(stdout);
        return kExitOk;
      }
      const char** value = nullptr;
      if (c.output_example && !std::strcmp(a, "-o")) value = &args->output;
      // Stops at the null; k also indexes args->values, so the order of the options fixes where
      // each value lands.
      for (int k = 0; !value && c.value_options && c.value_options[k] && k < 4; ++k)
        if (!std::strcmp(a, c.value_options[k])) value = &args->values[k];
      if (!value) {
        std::fprintf(stderr, "rorezivi-cli %s: unknown option '%s'\n", c.name, a);
        c.usage(stderr);
        return kExitUsage;
      }
      // The next argument is taken as the value even if it begins with a dash.
      if (i + 1 >= argc) {
        std::fprintf(stderr, "rorezivi-cli %s: %s needs a file name\n", c.name, a);
        return kExitUsage;
      }
      *value = argv[++i];
      continue;
    }
    if (args->input) {
      std::fprintf(stderr, "rorezivi-cli %s: one %s at a time\n", c.name, c.input_word);
      return kExitUsage;
    }
    args->input = a;
  }
  if (!args->input || (c.output_example && !args->output)) {
    if (!args->input) std::fprintf(stderr, "rorezivi-cli %s: no %s named\n", c.name, c.input_word);
    else
      std::fprintf(stderr, "rorezivi-cli %s: no output named (-o %s)\n", c.name, c.output_example);
    c.usage(stderr);
    return kExitUsage;
  }
  return -1;
}
