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

// Writes a line to standard output, or (unless quiet) to standard error. Each line is
// flushed, so that lines on the two streams keep their order on a terminal; false when
// standard output failed (a reader that left, a full disk).
bool put(FILE* to, const std::string& line) {
  if (to == stderr) {
    tell_line(line);
    std::fflush(stderr);
    return true;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  stdout_note();
  return !std::ferror(stdout);
}

}  // namespace

Option jobs_option(int* workers) {
  return {"-j", "--jobs", opt::number(workers, 1, 1024),
          to_translate("wants a number of processes, 1..1024")};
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
    // With json_line, a file's line is made where its task ran, so that what the task
    // learnt (the kind and offset of a fault) is in it.
    const PictureTask run = [&](const CollectionEntry& e) {
      JobResult r = task(e);
      if (how.json && how.json_line && how.json_after_task) r.text = how.json_line(e, r);
      return r;
    };
    for (const size_t i : here) {
      results[i] = run(entries[i]);
      progress.step();
    }
    run_jobs(
        todo.size(), workers, [&](size_t k) { return run(entries[todo[k]]); },
        [&](size_t k, JobResult&& r) {
          results[todo[k]] = std::move(r);
          progress.step();
        },
        fnv1a(listed));
  }

  BatchCounts n;
  n.files = entries.size();
  // Once standard output fails, the report ends there: the lines of the files after it are
  // not told, and the summary says the run stopped.
  size_t told_files = 0;
  bool stopped = false;
  auto report = [&](const std::string& line) {
    if (!stopped && !put(stdout, line)) stopped = true;
  };
  for (size_t i = 0; i < entries.size() && !stopped; ++i) {
    const JobResult& r = results[i];
    const std::string& path = entries[i].path;
    const Outcome o = outcome_of(r);
    if (how.json && how.report) {
      // The task made the line of every file it saw; the others are made here.
      const bool made_here =
          o == Outcome::lost || o == Outcome::up_to_date || !entries[i].fault.empty();
      if (!made_here) report(r.text);
      else report(how.json_line ? how.json_line(entries[i], r) : json_line_of(path, r, *how.json));
    }
    const bool told = how.report && !how.json;
    switch (o) {
      case Outcome::done:
        ++n.done;
        if (told && !r.text.empty()) report(r.text);
        break;
      case Outcome::up_to_date: ++n.up_to_date; break;
      case Outcome::rescued:
        ++n.rescued;
        if (!how.json) put(stderr, fault_line(how.command, path, r.text));
        break;
      case Outcome::nothing_kept:
        ++n.nothing_kept;
        if (!how.json) put(stderr, fault_line(how.command, path, r.text));
        break;
      case Outcome::invalid:
        ++n.invalid;
        // check's list of faults is the report it exists to print; for every other command
        // a fault is a message.
        if (!told) break;
        if (how.invalid_on_stdout) report(file_line(path, r.text));
        else put(stderr, fault_line(how.command, path, r.text));
        break;
      case Outcome::unreadable:
        ++n.unreadable;
        if (!how.json) put(stderr, fault_line(how.command, path, r.text));
        break;
      case Outcome::unwritable:
        ++n.unwritable;
        if (!how.json) complain(how.command, "%s", r.text.c_str());
        break;
      case Outcome::lost:
        ++n.lost;
        if (!how.json) put(stderr, fault_line(how.command, path, r.text));
        break;
    }
    if (!stopped) ++told_files;
  }
  if (stopped) {
    // What was not told is not counted as if it had been.
    put(stderr, std::to_string(n.files) + (n.files == 1 ? " file" : " files") + ", stopped after " +
                    std::to_string(told_files) + ": cannot write standard output\n");
    return kExitUsage;
  }
  if (how.summary) put(stderr, summary_text(n, how.done_word) + "\n");
  if (n.unreadable || n.unwritable || n.lost) return kExitUsage;
  if (n.nothing_kept) return kExitNothingKept;
  return n.invalid || n.rescued ? kExitInvalid : kExitOk;
}
