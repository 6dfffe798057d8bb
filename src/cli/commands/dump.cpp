// rorezivi-cli dump: a picture as text, one line per header item and per command.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/picture_file.h"
#include "cli/standard_output.h"
#include "offscreen/offscreen.h"
#include "platform/catalogue.h"
#include "zotext/zo_text.h"

namespace {

// Prints a picture as text while its bytes are walked, so a damaged file still yields all that
// stands before the fault. The file is first read and judged as a whole, then the lines are
// written to standard output piece by piece, and the verdict is reported last. A failed write
// outranks an invalid picture in the exit status, since the text is then incomplete.
void dump_usage(FILE* out) {
  std::fputs(
      catalogue::text(
          "usage: rorezivi-cli dump [-q] [--no-offsets] FILE\n"
          "\n"
          "Prints the picture FILE (- for standard input) as text that 'rorezivi-cli\n"
          "build' turns back into the same bytes: the header, then one line per command,\n"
          "each with its byte offset in a comment. For a file that is not a valid picture\n"
          "it prints everything before the fault, then a line naming the fault and its\n"
          "offset.\n"
          "\n"
          "  --no-offsets  leave out the offset comments, so that a diff of two dumps\n"
          "                shows only what changed (build reads either form)\n"
          "  -q, --quiet   tell no faults on standard error (the text still ends in the\n"
          "                line of the fault): only the exit status tells\n"
          "  -h, --help    show this help\n"
          "\n"
          "exit status: 0 a valid picture, 1 not a valid picture, 2 bad arguments or a file\n"
          "that cannot be read\n"),
      out);
}

}  // namespace

int cli_dump(int argc, char** argv) {
  bool no_offsets = false, quiet = false;
  const Option options[] = {
      {nullptr, "--no-offsets", opt::flag(&no_offsets)},
      {"-q", "--quiet", opt::flag(&quiet)},
  };
  std::vector<const char*> names;
  const int status = read_arguments({.name = "dump",
                                     .options = options,
                                     .usage = dump_usage,
                                     .most = 1,
                                     .extra = to_translate("one file at a time")},
                                    argc, argv, names);
  if (status >= 0) return status;
  if (quiet) be_quiet();
  const char* name = names[0];
  JudgedFile file;
  std::string error;
  // Only the reading and judging stand inside the try: a file too large for memory is told as an
  // ordinary error with the system's words for ENOMEM and exit status 2, not as a crash.
  try {
    if (!judge_file(name, file, error)) {
      report_file("dump", name, "cannot read: %s", error.c_str());
      return kExitUsage;
    }
  } catch (const std::bad_alloc&) {
    complain("dump", "%s: %s", name, std::strerror(ENOMEM));
    return kExitUsage;
  }
  // The lines go out as the bytes are walked; a failed write ends the dump at once, and the
  // failure is told (or, for a closed pipe, not) as standard output is closed.
  const bool written = zo_dump_lines(
      file.bytes, file.verdict, file.length,
      [](std::string_view piece) {
        // A short count is a failure too: if 10 of 40 bytes were taken, the text has a gap and
        // false stops the walk.
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size()) return true;
        stdout_note();
        return false;
      },
      !no_offsets);
  // This comes after the walk and before the returns below, so a dump cut short by a failed write
  // passes it as well.
  offscreen::unload();
  // fwrite may have done no more than fill the stdio buffer, so a full disk can first show at the
  // flush. After a failed walk the flush is skipped, as `written` is tested first.
  if (!written || std::fflush(stdout) != 0) {
    stdout_note();
    return kExitUsage;
  }
  // By now the text is flushed, so on a terminal this message follows the dump's own last line
  // about the fault.
  if (!file.verdict.valid) {
    report_file("dump", name, "not a valid ZO picture: %s", file.verdict.text.c_str());
    return kExitInvalid;
  }
  return kExitOk;
}
