// Runs one task over a list of picture files on the workers, then reports every file in list
// order and sums them up.
#include "cli/batch_run.h"

#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/picture_task.h"
#include "cli/progress_line.h"
#include "cli/standard_output.h"

namespace {

void put(FILE* to, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), to);
  // Each line is flushed, so that lines on the two streams keep their order on a terminal.
  std::fflush(to);
  if (to == stdout) stdout_note();
}

}  // namespace

Option jobs_option(int* workers) {
  return {"-j", "--jobs", opt::number(workers, 1, 1024), "wants a number of processes, 1..1024"};
}

std::string summary_text(size_t files, size_t done, const char* done_word, size_t invalid,
                         size_t unreadable, size_t unwritable, size_t lost) {
  auto n = [](size_t v) { return std::to_string(v); };
  std::string s = n(files) + (files == 1 ? " file: " : " files: ") + n(done) + " " + done_word +
                  ", " + n(invalid) +
                  (invalid == 1 ? " not a valid ZO picture" : " not valid ZO pictures") + ", " +
                  n(unreadable) + " could not be read";
  if (unwritable) s += ", " + n(unwritable) + " could not be written";
  if (lost) s += ", " + n(lost) + " lost with a worker process";
  return s;
}

int run_batch(const std::vector<CollectionEntry>& entries, int workers, const PictureTask& task,
              const BatchReport& how) {
  // Only the entries that are picture files go to the workers.
  std::vector<size_t> todo;
  std::vector<JobResult> results(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].fault.empty()) todo.push_back(i);
    else results[i] = JobResult{uint8_t(Outcome::unreadable), entries[i].fault};
  }
  {
    ProgressLine progress(how.quiet ? 0 : todo.size());
    run_jobs(
        todo.size(), workers, [&](size_t k) { return task(entries[todo[k]]); },
        [&](size_t k, JobResult&& r) {
          results[todo[k]] = std::move(r);
          progress.step();
        });
  }

  size_t done = 0, invalid = 0, unreadable = 0, unwritable = 0, lost = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const JobResult& r = results[i];
    const std::string& path = entries[i].path;
    switch (outcome_of(r)) {
      case Outcome::done:
        ++done;
        if (!how.quiet && !r.text.empty()) put(stdout, r.text);
        break;
      case Outcome::invalid:
        ++invalid;
        if (!how.quiet) put(how.invalid_on_stdout ? stdout : stderr, file_line(path, r.text));
        break;
      case Outcome::unreadable:
        ++unreadable;
        if (!how.quiet) put(stderr, file_line(path, r.text));
        break;
      case Outcome::unwritable:
        ++unwritable;
        if (!how.quiet) complain("render", "%s", r.text.c_str());
        break;
      case Outcome::lost:
        ++lost;
        if (!how.quiet) put(stderr, file_line(path, r.text));
        break;
    }
  }
  if (how.summary && !how.quiet)
    put(stderr,
        summary_text(entries.size(), done, how.done_word, invalid, unreadable, unwritable, lost) +
            "\n");
  if (unreadable || unwritable || lost) return kExitUsage;
  return invalid ? kExitInvalid : kExitOk;
}
