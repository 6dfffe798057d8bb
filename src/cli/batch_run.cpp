// Runs one task over a list of picture files on the workers, then reports every file in list
// order and sums them up.
#include "cli/batch_run.h"

#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/collection_shard.h"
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

std::string summary_text(const BatchCounts& c, const char* done_word) {
  auto n = [](size_t v) { return std::to_string(v); };
  std::string s =
      n(c.files) + (c.files == 1 ? " file: " : " files: ") + n(c.done) + " " + done_word;
  if (c.up_to_date) s += ", " + n(c.up_to_date) + " up to date";
  if (c.rescued) s += ", " + n(c.rescued) + " rescued";
  if (c.nothing_kept) s += ", " + n(c.nothing_kept) + " with nothing to keep";
  s += ", " + n(c.invalid) +
       (c.invalid == 1 ? " not a valid ZO picture" : " not valid ZO pictures") + ", " +
       n(c.unreadable) + " could not be read";
  if (c.unwritable) s += ", " + n(c.unwritable) + " could not be written";
  if (c.lost) s += ", " + n(c.lost) + " lost with a worker process";
  return s;
}

int run_batch(const std::vector<CollectionEntry>& entries, int workers, const PictureTask& task,
              const BatchReport& how) {
  // Only the entries that are picture files, and not up to date, go to the workers. Standard
  // input is read here, before them: it can be read once, and a worker started again (on
  // Windows) has none of the tool's.
  std::vector<size_t> todo, here;
  std::vector<JobResult> results(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].fault.empty())
      results[i] = JobResult{uint8_t(Outcome::unreadable), entries[i].fault};
    else if (how.up_to_date && how.up_to_date(entries[i]))
      results[i] = JobResult{uint8_t(Outcome::up_to_date), {}};
    else (entries[i].path == "-" ? here : todo).push_back(i);
  }
  // The list the workers work on, by its paths, so that a worker that made another is told.
  std::string listed;
  for (const size_t i : todo) listed += entries[i].path + '\0';
  {
    ProgressLine progress(how.quiet ? 0 : todo.size() + here.size());
    for (const size_t i : here) {
      results[i] = task(entries[i]);
      progress.step();
    }
    run_jobs(
        todo.size(), workers, [&](size_t k) { return task(entries[todo[k]]); },
        [&](size_t k, JobResult&& r) {
          results[todo[k]] = std::move(r);
          progress.step();
        },
        fnv1a(listed));
  }

  BatchCounts n;
  n.files = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const JobResult& r = results[i];
    const std::string& path = entries[i].path;
    const Outcome o = outcome_of(r);
    if (how.json && !how.quiet) {
      // The task made the line of every file it saw; the others are made here.
      const bool made_here = o == Outcome::lost || !entries[i].fault.empty();
      put(stdout, made_here ? json_line_of(path, r, *how.json) : r.text);
    }
    const bool told = !how.quiet && !how.json;
    switch (o) {
      case Outcome::done:
        ++n.done;
        if (told && !r.text.empty()) put(stdout, r.text);
        break;
      case Outcome::up_to_date: ++n.up_to_date; break;
      case Outcome::rescued:
        ++n.rescued;
        if (told) put(stdout, path + ": " + r.text + "\n");
        break;
      case Outcome::nothing_kept:
        ++n.nothing_kept;
        if (told) put(stdout, path + ": " + r.text + "\n");
        break;
      case Outcome::invalid:
        ++n.invalid;
        if (told) put(how.invalid_on_stdout ? stdout : stderr, file_line(path, r.text));
        break;
      case Outcome::unreadable:
        ++n.unreadable;
        if (told) put(stderr, file_line(path, r.text));
        break;
      case Outcome::unwritable:
        ++n.unwritable;
        if (told) complain(how.command, "%s", r.text.c_str());
        break;
      case Outcome::lost:
        ++n.lost;
        if (told) put(stderr, file_line(path, r.text));
        break;
    }
  }
  if (how.summary && !how.quiet) put(stderr, summary_text(n, how.done_word) + "\n");
  if (n.unreadable || n.unwritable || n.lost) return kExitUsage;
  if (n.nothing_kept) return kExitNothingKept;
  return n.invalid || n.rescued ? kExitInvalid : kExitOk;
}
