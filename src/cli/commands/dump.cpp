// rorezivi-cli dump: a picture as text, one line per header item and per command.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/picture_file.h"
#include "zotext/zo_text.h"

namespace {

void dump_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli dump [--no-offsets] FILE\n"
               "\n"
               "Prints the picture FILE (- for standard input) as text that 'rorezivi-cli\n"
               "build' turns back into the same bytes: the header, then one line per command,\n"
               "each with its byte offset in a comment. For a file that is not a valid picture\n"
               "it prints everything before the fault, then a line naming the fault and its\n"
               "offset.\n"
               "\n"
               "  --no-offsets  leave out the offset comments, so that a diff of two dumps\n"
               "                shows only what changed (build reads either form)\n"
               "  -h, --help    show this help\n"
               "\n"
               "exit status: 0 a valid picture, 1 not a valid picture, 2 bad arguments or a file\n"
               "that cannot be read\n");
}

}  // namespace

int cli_dump(int argc, char** argv) {
  bool no_offsets = false;
  const Option options[] = {{nullptr, "--no-offsets", opt::flag(&no_offsets)}};
  std::vector<const char*> names;
  const int status = read_arguments({.name = "dump",
                                     .options = options,
                                     .usage = dump_usage,
                                     .most = 1,
                                     .extra = "one file at a time"},
                                    argc, argv, names);
  if (status >= 0) return status;
  const char* name = names[0];
  std::vector<uint8_t> bytes;
  uint64_t length = 0;
  std::string error;
  if (!read_source(name, Keep::until_decided, bytes, error, &length)) {
    tell_about(stderr, name, "cannot read: %s", error.c_str());
    return kExitUsage;
  }
  ZoVerdict verdict;
  std::string text;
  try {
    verdict = validate_zo(bytes);
    text = zo_dump_text(bytes, verdict, length, !no_offsets);
  } catch (const std::bad_alloc&) {
    complain("dump", "%s: %s", name, std::strerror(ENOMEM));
    return kExitUsage;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0) {
    complain("dump", "cannot write the text: %s", std::strerror(errno));
    return kExitUsage;
  }
  if (!verdict.valid) {
    tell_about(stderr, name, "not a valid ZO picture: %s", verdict.text.c_str());
    return kExitInvalid;
  }
  return kExitOk;
}
