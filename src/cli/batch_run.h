// One task over a list of picture files, as check, info, render and salvage run it: on the
// worker processes, with the progress line, then every file's output and fault line in list
// order (whatever order the workers finished in) and a summary line.
#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/json_lines.h"
#include "cli/options.h"

struct BatchReport {
  const char* command = "render";   // names an output that could not be written
  const char* done_word = "valid";  // what a file that went well is, in the summary
  // "not a valid ZO picture" lines on standard output, as check's report, without the
  // command's name; else on standard error as every other message
  bool invalid_on_stdout = false;
  bool quiet = false;   // -q: no progress line (be_quiet() silences the messages)
  bool report = true;   // the lines on standard output (check -q: none)
  bool summary = true;  // end with the summary line on standard error
  // Every file's line goes to standard output, whatever became of it: the task's text, or
  // for a file the task never saw (unreadable in the walk, lost with its worker) the line
  // json_line_of makes with these keys. No fault line is told beside it.
  std::optional<JsonKeys> json;
  // With `json`, when json_line_of's lines are not the command's (render -d, salvage -d,
  // whose lines name the output too): the line of a file the task never saw (one up to date,
  // unreadable in the walk, lost with its worker), and with json_after_task of every file,
  // made from the task's result where the task ran (so that the kind and offset of a fault
  // it found are known); without it the task's text is its file's line.
  std::function<std::string(const CollectionEntry&, const JobResult&)> json_line;
  bool json_after_task = false;
  // A file for which this is true is not given to the task: it counts as up to date.
  std::function<bool(const CollectionEntry&)> up_to_date;
};

using PictureTask = std::function<JobResult(const CollectionEntry&)>;

// Runs the task on every entry without a fault and gives the exit status: 2 some entry
// could not be read or an output could not be written, or standard output failed (the
// report then stops there, and the summary says so); else 3 for some file nothing could
// be kept of (salvage); else 1 some file is not a valid picture (or was rescued); else 0.
int run_batch(const std::vector<CollectionEntry>& entries, int workers, const PictureTask& task,
              const BatchReport& how);

// The row of -j/--jobs N: a number of worker processes, 1..1024.
Option jobs_option(int* workers);

// How many files came to each end.
struct BatchCounts {
  size_t files = 0, done = 0, invalid = 0, unreadable = 0, unwritable = 0, lost = 0;
  size_t rescued = 0, nothing_kept = 0, up_to_date = 0;
};

// The summary line, without its newline: "5 files: 3 rendered, 1 not a valid ZO picture,
// 1 could not be read"; the counts of outputs up to date, files rescued, files nothing
// could be kept of, outputs not written and jobs lost with their worker follow only when
// there are any. Its words are the same in every language, as scripts read them.
std::string summary_text(const BatchCounts& n, const char* done_word);
