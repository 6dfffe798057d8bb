// rorezivi-cli build: a picture from its text.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_files.h"
#include "cli/file_args.h"
#include "cli/standard_output.h"
#include "platform/output/output_file.h"
#include "zotext/zo_text.h"

namespace {

void build_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli build TEXT -o FILE.zo\n"
               "\n"
               "Turns the text of a picture (as 'rorezivi-cli dump' prints it, or written by\n"
               "hand) into a ZO picture file; TEXT may be - for standard input and FILE.zo - for\n"
               "standard output. The first error is told with its line and column, and then no\n"
               "file is written. What is written always passes 'rorezivi-cli check'.\n"
               "\n"
               "  -o FILE.zo  the picture to write (required)\n"
               "  -h, --help  show this help\n"
               "\n"
               "exit status: 0 written, 1 the text has an error, 2 bad arguments or a file that\n"
               "cannot be read or written\n");
}

}  // namespace

int cli_build(int argc, char** argv) {
  FileArgs args;
  const int status = read_file_args({"build", "text", "FILE.zo", build_usage}, argc, argv, &args);
  if (status >= 0) return status;
  const char* name = args.input;
  const char* output = args.output;
  if (same_file(name, output)) {
    std::fprintf(stderr, "rorezivi-cli build: %s is the text itself; choose another output\n",
                 output);
    return kExitUsage;
  }
  std::vector<uint8_t> text;
  std::string error;
  if (!read_input(name, text, error)) {
    std::fprintf(stderr, "%s: cannot read: %s\n", name, error.c_str());
    return kExitUsage;
  }
  std::vector<uint8_t> bytes;
  ZoTextError text_error;
  if (!zo_build_bytes(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                      bytes, text_error)) {
    std::fprintf(stderr, "%s:%d:%d: %s\n", name, text_error.line, text_error.column,
                 text_error.message.c_str());
    return kExitInvalid;
  }
  // The builder checks every range itself; the validator has the last word all the same.
  ZoVerdict verdict = validate_zo(bytes);
  if (!verdict.valid) {
    std::fprintf(stderr,
                 "rorezivi-cli build: the picture built from %s would not be valid (%s); "
                 "nothing written\n",
                 name, verdict.text.c_str());
    return kExitInvalid;
  }
  if (!out::write_whole_file(output, bytes, &error)) {
    if (!(std::strcmp(output, "-") == 0 && stdout_reader_gone()))
      std::fprintf(stderr, "rorezivi-cli build: %s\n", error.c_str());
    return kExitUsage;
  }
  return kExitOk;
}
