// rorezivi-cli info: the file part of the viewer's information box, or the same summary
// as one JSON object per file.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_shard.h"
#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/picture_task.h"
#include "cli/quote_name.h"
#include "platform/catalogue.h"

namespace {

// Describes pictures either as boxes for a person or as JSON lines, with run_batch doing the work
// over a list of entries. The arguments are expanded to that list and cut to a share first.
// Whether one plain file or a collection was named is then settled once, and that answer steers
// both the summary and the name lines above the boxes. The task returns its text in a JobResult
// and prints nothing itself.
void info_usage(FILE* out) {
  std::fprintf(
      out,
      catalogue::text(
          "usage: rorezivi-cli info [-q] [--json] [-j N] [--shard K/N] FILE|DIR...\n"
          "\n"
          "Validates FILE and describes it as the viewer's information box does: the\n"
          "creating program, the picture name, the file length, the number of colours\n"
          "and the number of commands. A FILE of - is standard input. A DIR is searched,\n"
          "folders within it too, for files whose name ends in .zo (any case), in path\n"
          "order. For several files each box follows a line with the file's name, and\n"
          "the run ends with a summary line on standard error.\n"
          "\n"
          "  --json        one JSON object per file (JSON Lines) on standard output, for\n"
          "                valid, invalid and unreadable files alike, the key file first:\n"
          "                file, file_base64, valid, error, file_length, format,\n"
          "                screen_height, charset, program, program_shown, picture_name,\n"
          "                picture_name_shown, colours, commands, stream_offset; a key\n"
          "                without a value is null (see rorezivi-cli(1))\n"
          "  -q, --quiet   tell no faults and no summary on standard error: only the\n"
          "                exit status tells\n"
          "  -j, --jobs N  read on N processes at once (default: every core, here %d)\n"
          "  --shard K/N   describe only share K of N of the files, chosen by a hash of\n"
          "                each path below its DIR: the same on every machine\n"
          "  -h, --help    show this help\n"
          "\n"
          "exit status: 0 described, 1 not a valid picture, 2 bad arguments or a file\n"
          "that cannot be read\n"),
      usable_cores());
}

}  // namespace

int cli_info(int argc, char** argv) {
  bool json = false, quiet = false;
  // usable_cores gives the number of processes when no -j is read; the help text shows the same
  // number.
  int workers = usable_cores();
  Shard shard;
  const Option options[] = {
      {"-q", "--quiet", opt::flag(&quiet)},
      {nullptr, "--json", opt::flag(&json)},
      jobs_option(&workers),
      shard_option(&shard),
  };
  std::vector<const char*> names;
  const int status =
      read_arguments({.name = "info", .options = options, .usage = info_usage}, argc, argv, names);
  // Nothing has been searched or read yet, so the help and bad arguments end here at once.
  if (status >= 0) return status;
  if (quiet) be_quiet();
  const std::vector<CollectionEntry> entries = take_shard(collect_pictures(names), shard);
  // One named file is described as it always was; anything more names each file.
  const bool many = names.size() > 1 || entries.size() != 1 || entries[0].from_folder;
  // The report must be filled in before run_batch is called, as it holds for the whole run: `many`
  // brings the summary line, and the JSON keys are set only when --json was given.
  BatchReport how;
  how.command = "info";
  how.done_word = "described";
  how.summary = many;
  how.quiet = quiet;
  if (json) how.json = JsonKeys::info;
  // The task captures by reference; `json` and `many` are locals of this function and live until
  // run_batch has returned.
  return run_batch(
      entries, workers,
      [&](const CollectionEntry& e) {
        const char* name = e.path.c_str();
        // No name line is added here: a JSON object carries the file's name itself, and a single
        // named file needs none.
        if (json || !many) return describe_picture(name, json ? InfoForm::json : InfoForm::box);
        JobResult r = describe_picture(name, InfoForm::box);
        // Only a described picture gets the name line above and the empty line below; with any
        // other outcome the text is a fault and is passed on unchanged. For two files the output
        // is name, box, empty line, name, box, empty line.
        if (outcome_of(r) == Outcome::done) r.text = quote_name(e.path) + ":\n" + r.text + "\n";
        return r;
      },
      how);
}
