// rorezivi-cli build: a picture from its text.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_guard.h"
#include "cli/picture_file.h"
#include "cli/standard_output.h"
#include "offscreen/offscreen.h"
#include "platform/catalogue.h"
#include "platform/output/output_file.h"
#include "zotext/zo_text.h"

namespace {

// Makes a picture from its text in a straight line of steps: arguments, guard against overwriting,
// reading, building, validating, writing. A step that fails ends the command with its own exit
// status, so each later step can rely on the earlier ones. The output is written in the last step
// alone, so a text with an error leaves an output that is already there as it was.
void build_usage(FILE* out) {
  std::fputs(
      catalogue::text(
          "usage: rorezivi-cli build [-q] TEXT -o FILE.zo\n"
          "\n"
          "Turns the text of a picture (as 'rorezivi-cli dump' prints it, or written by\n"
          "hand) into a ZO picture file; TEXT may be - for standard input and FILE.zo - for\n"
          "standard output. The first error is told with its line and column, and then no\n"
          "file is written. What is written always passes 'rorezivi-cli check'.\n"
          "\n"
          "  -o, --output FILE.zo  the picture to write (required)\n"
          "  -q, --quiet           tell no errors: only the exit status tells\n"
          "  -h, --help            show this help\n"
          "\n"
          "exit status: 0 written, 1 the text has an error, 2 bad arguments or a file that\n"
          "cannot be read or written\n"),
      out);
}

}  // namespace

int cli_build(int argc, char** argv) {
  const char* output = nullptr;
  bool quiet = false;
  // The steps below use `output` without a null test, so they depend on read_arguments refusing a
  // command line without -o.
  const Option options[] = {
      {"-o", "--output", opt::text(&output), to_translate("needs a file name"), nullptr,
       to_translate("no output named (-o FILE.zo)")},
      {"-q", "--quiet", opt::flag(&quiet)},
  };
  std::vector<const char*> names;
  const int status = read_arguments({.name = "build",
                                     .options = options,
                                     .usage = build_usage,
                                     .most = 1,
                                     .none = to_translate("no text named"),
                                     .extra = to_translate("one text at a time")},
                                    argc, argv, names);
  // A negative status means go on; zero or more is the exit status of a command that is already
  // finished, as after the help or a bad argument.
  if (status >= 0) return status;
  if (quiet) be_quiet();
  const char* name = names[0];
  // This has to come before the write: with the text itself as output, the picture's bytes would
  // replace the text they were built from.
  if (refuse_overwrite("build", name, output, "is the text itself; choose another output"))
    return kExitUsage;
  std::vector<uint8_t> text;
  std::string error;
  if (!read_source(name, Keep::all, text, error)) {
    report_file("build", name, "cannot read: %s", error.c_str());
    return kExitUsage;
  }
  std::vector<uint8_t> bytes;
  ZoTextError text_error;
  // The view borrows the bytes of `text`, which must stay unchanged while the builder reads them.
  // The length goes with it, so no closing zero is needed.
  if (!zo_build_bytes(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                      bytes, text_error)) {
    // The place as compilers tell it, after the tool's name as every message.
    report_place("build", name, text_error.line, text_error.column, "%s",
                 text_error.message.c_str());
    return kExitInvalid;
  }
  // The builder checks every range itself; the validator has the last word all the same.
  offscreen::Verdict verdict = offscreen::check(bytes);
  if (!verdict.valid) {
    complain("build", "the picture built from %s would not be valid (%s); nothing written", name,
             verdict.text.c_str());
    return kExitInvalid;
  }
  if (!out::write_whole_file(output, bytes, &error)) {
    // A reader that closed the pipe early, as `head` does, gets no message, but the exit status
    // still tells that the picture was not written whole.
    if (!(std::strcmp(output, "-") == 0 && stdout_reader_gone()))
      complain("build", "%s", error.c_str());
    return kExitUsage;
  }
  return kExitOk;
}
