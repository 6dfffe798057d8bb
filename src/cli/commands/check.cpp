// rorezivi-cli check: validates picture files as the viewer does when it opens them.
#include <cstdio>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_shard.h"
#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/picture_task.h"
#include "platform/catalogue.h"

namespace {

// Validates pictures by turning the arguments into a list of entries and giving run_batch a task
// that judges one of them. Folders are expanded and the share is cut before the run starts, so the
// batch works on a fixed list. The task returns its result instead of printing it; how results,
// faults and the summary are told is settled beforehand in a BatchReport. The exit status is the
// one run_batch returns.
void check_usage(FILE* out) {
  std::fprintf(
      out,
      catalogue::text(
          "usage: rorezivi-cli check [-q] [--json] [-j N] [--shard K/N] FILE|DIR...\n"
          "\n"
          "Checks each FILE against the ZO picture format, byte for byte, as the viewer\n"
          "does when it opens a file. A DIR is searched, folders within it too, for files\n"
          "whose name ends in .zo (any case), in path order; links to folders are not\n"
          "followed. For every file that is not a valid picture one line on standard\n"
          "output names the file, the fault and its offset; a file that cannot be read is\n"
          "reported on standard error. The lines come in the order of the files, and a run\n"
          "over several files ends with a summary line on standard error; while it goes\n"
          "on, a progress line is shown when standard error is a terminal. A FILE of - is\n"
          "standard input.\n"
          "\n"
          "  -q, --quiet      print nothing; only the exit status tells\n"
          "  --json           one JSON object per file on standard output, for valid,\n"
          "                   invalid and unreadable files alike: file, file_base64,\n"
          "                   valid (true, false or null) and error (null, or kind,\n"
          "                   offset and message); see rorezivi-cli(1)\n"
          "  -j, --jobs N     check on N processes at once (default: every core, here %d)\n"
          "  --shard K/N      check only share K of N of the files, chosen by a hash of\n"
          "                   each path below its DIR: the same on every machine\n"
          "  -h, --help       show this help\n"
          "\n"
          "exit status: 0 every file is valid, 1 some file is not a valid picture,\n"
          "2 bad arguments or a file that cannot be read\n"),
      usable_cores());
}

}  // namespace

int cli_check(int argc, char** argv) {
  bool quiet = false, json = false;
  // The default stands unless -j overwrites it through the pointer given to jobs_option; `shard`
  // is filled in the same way.
  int workers = usable_cores();
  Shard shard;
  const Option options[] = {
      {"-q", "--quiet", opt::flag(&quiet)},
      {nullptr, "--json", opt::flag(&json)},
      jobs_option(&workers),
      shard_option(&shard),
  };
  std::vector<const char*> names;
  const int status = read_arguments({.name = "check", .options = options, .usage = check_usage},
                                    argc, argv, names);
  if (status >= 0) return status;
  if (quiet) be_quiet();
  // The share is taken from the expanded list, not from the arguments, so one DIR can be split
  // between several runs.
  const std::vector<CollectionEntry> entries = take_shard(collect_pictures(names), shard);
  BatchReport how;
  how.command = "check";
  how.done_word = "valid";
  // An invalid file is this command's finding, not a failure of the run, so its line belongs on
  // standard output.
  how.invalid_on_stdout = true;
  how.quiet = quiet;
  how.report = !quiet;
  if (json) how.json = JsonKeys::check;
  // The order of the tests matters: entries[0] is read only when there is exactly one entry. One
  // FILE gives no summary; a DIR holding one picture gives one through from_folder; a DIR or share
  // with no picture has size 0, which gives one before entries[0] is touched.
  how.summary = names.size() > 1 || entries.size() != 1 || entries[0].from_folder;
  return run_batch(
      entries, workers,
      [json](const CollectionEntry& e) { return check_picture(e.path.c_str(), json); }, how);
}
