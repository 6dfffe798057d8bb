// rorezivi-cli: check, describe, render, dump, build and salvage ZO picture files from the
// command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/output_format.h"
#include "cli/standard_output.h"
#include "cli/suggest.h"
#include "platform/catalogue.h"
#include "platform/language.h"

namespace {

// A row of the command table. `run` gets only the arguments after the command's name, so its
// argv[0] is the first argument and not a program name; its result is the status that main hands
// to stdout_finish.
struct Subcommand {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

// The summaries are shown in the user's language: each is looked up where usage prints it.
const Subcommand subcommands[] = {
    {"check", cli_check,
     to_translate("check [--json] FILE|DIR...   tell whether files are valid ZO pictures")},
    {"info", cli_info, to_translate("info [--json] FILE|DIR...    describe picture files")},
    {"render", cli_render,
     to_translate("render FILE -o OUT [options]  paint a picture to PNG, SVG or PDF\n"
                  "  render FILE|DIR... -d OUTDIR  paint every picture into OUTDIR")},
    {"dump", cli_dump,
     to_translate("dump FILE                    print a picture as text, a line a command")},
    {"build", cli_build,
     to_translate("build TEXT -o FILE.zo        turn such text back into a picture")},
    {"salvage", cli_salvage,
     to_translate("salvage FILE -o GOOD.zo      write the valid picture a damaged file holds\n"
                  "  salvage FILE|DIR... -d OUTDIR  the same for every picture, into OUTDIR")},
    {"thumbnail", cli_thumbnail,
     to_translate("thumbnail FILE OUT.png       a thumbnail for file managers")},
    {"glyphs", cli_glyphs,
     to_translate("glyphs -o SHEET.png          draw both built-in fonts on one sheet")},
};

void usage(FILE* out) {
  std::fputs(catalogue::text("usage: rorezivi-cli COMMAND [ARGS]\n\ncommands:\n"), out);
  for (const auto& s : subcommands) std::fprintf(out, "  %s\n", catalogue::text(s.summary));
  std::fputs(catalogue::text(
                 "\nrorezivi-cli COMMAND --help (or rorezivi-cli help COMMAND) tells more about a\n"
                 "command; rorezivi-cli --version (-V, version) prints the version and the\n"
                 "output formats of this build.\n"
                 "\n"
                 "exit status: 0 done, 1 a file is not a valid picture, 2 bad arguments or a\n"
                 "file that cannot be read or written (salvage: see its help)\n"),
             out);
}

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid; null means no such command.
const Subcommand* find(const char* name) {
  for (const auto& s : subcommands)
    if (!std::strcmp(name, s.name)) return &s;
  return nullptr;
}

// The words that ask the tool itself, not a command: each is answered only alone, so that
// a run asked to do something never ends in the help or the version as if it were done.
bool is_help(const char* a) { return !std::strcmp(a, "--help") || !std::strcmp(a, "-h"); }
bool is_version(const char* a) {
  return !std::strcmp(a, "--version") || !std::strcmp(a, "-V") || !std::strcmp(a, "version");
}

// "unknown command 'rendr'; did you mean render?"
int unknown_command(const char* word) {
  std::vector<const char*> names;
  for (const auto& s : subcommands) names.push_back(s.name);
  names.push_back("help");
  names.push_back("version");
  return complain_try_help(nullptr, catalogue::text("unknown command '%s'%s"), word,
                           did_you_mean(word, names).c_str());
}

// The command the arguments name, for the tool's own last messages; null for none.
const char* command_of(int argc, char** argv) {
  const Subcommand* s = argc > 1 ? find(argv[1]) : nullptr;
  return s ? s->name : nullptr;
}

// The version, and the formats this build writes.
void print_version() {
  std::printf("rorezivi-cli %s\noutput formats: %s\n", RZ_VERSION,
              output_formats_written().c_str());
}

}  // namespace

static int run(int argc, char** argv) {
  if (argc < 2) return complain_try_help(nullptr, "%s", catalogue::text("no command given"));
  if (is_help(argv[1]) || is_version(argv[1])) {
    if (argc > 2) {
      complain(nullptr, catalogue::text("%s is answered only when given alone; extra: '%s'"),
               argv[1], argv[2]);
      return kExitUsage;
    }
    if (is_help(argv[1])) usage(stdout);
    else print_version();
    return kExitOk;
  }
  if (!std::strcmp(argv[1], "help")) {  // help COMMAND: the command's own help
    if (argc == 2) {
      usage(stdout);
      return kExitOk;
    }
    const Subcommand* s = find(argv[2]);
    if (!s) return unknown_command(argv[2]);
    if (argc > 3)
      return complain_try_help(nullptr, catalogue::text("help tells of one command; extra: '%s'"),
                               argv[3]);
    char help[] = "--help";
    char* args[] = {help, nullptr};
    return s->run(1, args);
  }
  if (const Subcommand* s = find(argv[1])) return s->run(argc - 2, argv + 2);
  return unknown_command(argv[1]);
}

int main(int argc, char** argv) {
  stdout_begin();
  // The tool's messages and the information text in the user's language, where a catalogue
  // has it.
  catalogue::choose(language::user_languages());
  int status;
  try {
    status = run(argc, argv);
  } catch (const std::bad_alloc&) {
    complain(command_of(argc, argv), "%s", std::strerror(ENOMEM));
    status = kExitUsage;
  }
  return stdout_finish(status, command_of(argc, argv));
}
