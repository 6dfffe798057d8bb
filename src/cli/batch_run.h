// One task over a list of picture files, as check, info and render run it: on the worker
// processes, with the progress line, then every file's output and fault line in list order
// (whatever order the workers finished in) and a summary line.
#pragma once
#include <cstdio>
#include <functional>
#include <vector>

#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/options.h"

struct BatchReport {
  const char* done_word = "valid";  // what a file that went well is, in the summary
  bool invalid_on_stdout = true;    // where "not a valid ZO picture" lines go
  bool quiet = false;               // print nothing at all
  bool summary = true;              // end with the summary line on standard error
};

using PictureTask = std::function<JobResult(const CollectionEntry&)>;

// Runs the task on every entry without a fault and gives the exit status: 0 every file went
// well, 1 some file is not a valid picture, 2 some entry could not be read or an output
// could not be written.
int run_batch(const std::vector<CollectionEntry>& entries, int workers, const PictureTask& task,
              const BatchReport& how);

// The row of -j/--jobs N: a number of worker processes, 1..1024.
Option jobs_option(int* workers);

// The summary line, without its newline: "5 files: 3 rendered, 1 not a valid ZO picture,
// 1 could not be read"; the counts of outputs not written and of jobs lost with their
// worker follow only when there are any.
std::string summary_text(size_t files, size_t done, const char* done_word, size_t invalid,
                         size_t unreadable, size_t unwritable, size_t lost);
