// rorezivi-cli: check, describe, render, dump, build and salvage ZO picture files from the
// command line.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/standard_output.h"

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

const Subcommand subcommands[] = {
    {"check", cli_check, "check FILE|DIR...  tell whether files are valid ZO pictures"},
    {"info", cli_info, "info [--json] FILE|DIR...  describe picture files"},
    {"render", cli_render,
     "render FILE -o OUT.png|OUT.svg [options]  paint a picture to PNG or SVG\n"
     "  render FILE|DIR... -d OUTDIR [-j N] [options]  paint every picture into OUTDIR"},
    {"dump", cli_dump, "dump FILE          print a picture as text, one line per command"},
    {"build", cli_build, "build TEXT -o FILE.zo  turn such text back into a picture"},
    {"salvage", cli_salvage,
     "salvage FILE -o GOOD.zo  write the valid picture a damaged file still holds"},
    {"thumbnail", cli_thumbnail, "thumbnail [-s SIZE] FILE OUT.png  a thumbnail for file managers"},
    {"glyphs", cli_glyphs, "glyphs -o SHEET.png  draw both built-in fonts on one sheet"},
};

void usage(FILE* out) {
  std::fprintf(out, "usage: rorezivi-cli COMMAND [ARGS]\n\ncommands:\n");
  for (const auto& s : subcommands) std::fprintf(out, "  %s\n", s.summary);
  std::fprintf(out,
               "\nrorezivi-cli COMMAND --help tells more about a command;\n"
               "rorezivi-cli --version prints the version.\n");
}

}  // namespace

static int run(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return kExitUsage;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
      !std::strcmp(argv[1], "help")) {
    usage(stdout);
    return kExitOk;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("rorezivi-cli %s\n", RZ_VERSION);
    return kExitOk;
  }
  for (const auto& s : subcommands)
    if (!std::strcmp(argv[1], s.name)) return s.run(argc - 2, argv + 2);
  complain(nullptr, "unknown command '%s'", argv[1]);
  usage(stderr);
  return kExitUsage;
}

int main(int argc, char** argv) {
  stdout_begin();
  // A file-size limit makes a write fail with EFBIG, told like any other write error,
  // rather than ending the tool with a signal in mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  int status;
  try {
    status = run(argc, argv);
  } catch (const std::bad_alloc&) {
    complain(nullptr, "%s", std::strerror(ENOMEM));
    status = kExitUsage;
  }
  return stdout_finish(status);
}
