// rorezivi-cli check: validates picture files as the viewer does when it opens them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli.h"
#include "cli/picture_file.h"

namespace {

// Goes to standard output when help was asked for, and to standard error after bad arguments.
void check_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli check [-q] FILE...\n"
               "\n"
               "Checks each FILE against the ZO picture format, byte for byte, as the viewer\n"
               "does when it opens a file. For every file that is not a valid picture one line\n"
               "on standard output names the file, the fault and its offset; a file that cannot\n"
               "be read is reported on standard error. A FILE of - is standard input.\n"
               "\n"
               "  -q, --quiet  print nothing; only the exit status tells\n"
               "  -h, --help   show this help\n"
               "\n"
               "exit status: 0 every file is valid, 1 some file is not a valid picture,\n"
               "2 bad arguments or a file that cannot be read\n");
}

}  // namespace

// Works in two passes: all the words are read before a file is opened, so a bad option after good
// names stops the run with nothing checked. The loop starts at 0, so argv must hold only the words
// after the command.
int cli_check(int argc, char** argv) {
  bool quiet = false;
  std::vector<const char*> names;
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    // A lone "-" fails the second test and is kept as a name, as is an empty word.
    if (options && a[0] == '-' && a[1] != 0) {
      // From here on each word is a name, so "-- -q" checks a file called -q.
      if (!std::strcmp(a, "--")) { options = false; continue; }
      if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) { check_usage(stdout); return kExitOk; }
      if (!std::strcmp(a, "-q") || !std::strcmp(a, "--quiet")) { quiet = true; continue; }
      std::fprintf(stderr, "rorezivi-cli check: unknown option '%s'\n", a);
      check_usage(stderr);
      return kExitUsage;
    }
    names.push_back(a);
  }
  if (names.empty()) {
    std::fprintf(stderr, "rorezivi-cli check: no file named\n");
    check_usage(stderr);
    return kExitUsage;
  }
  bool invalid = false, unreadable = false;
  for (const char* name : names) {
    std::string message;
    // A bad file only sets a flag, so the files after it are still checked.
    switch (load_picture_file(name, message)) {
      case offscreen::Load::loaded:
        break;
      case offscreen::Load::invalid:
        invalid = true;
        if (!quiet) std::printf("%s: %s\n", name, message.c_str());
        break;
      case offscreen::Load::unreadable:
        unreadable = true;
        if (!quiet) std::fprintf(stderr, "%s: %s\n", name, message.c_str());
        break;
    }
  }
  std::fflush(stdout);
  // Unreadable outranks invalid: one file of each kind gives kExitUsage, even with -q.
  if (unreadable) return kExitUsage;
  return invalid ? kExitInvalid : kExitOk;
}
