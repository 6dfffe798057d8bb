// Runs one job per list index on worker processes, or here, and brings every result back
// once; the workers themselves are the system's (job_runner_posix.cpp, job_runner_win32.cpp).
#include "cli/job_runner.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/job_runner_system.h"
#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

// Who did the jobs, on standard error: "rorezivi-cli: 120 jobs: 0 here, 41 40 39 by the
// workers". Nothing else tells how the work was shared.
void tell_tally(size_t count, size_t here, const std::vector<size_t>& by_worker) {
  std::string line = std::to_string(count) + " jobs: " + std::to_string(here) + " here";
  if (!by_worker.empty()) {
    line += ",";
    for (const size_t n : by_worker) line += " " + std::to_string(n);
    line += " by the workers";
  }
  complain(nullptr, "%s", line.c_str());
  std::fflush(stderr);
}

}  // namespace

std::string job_message(char kind, uint64_t index, const JobResult* result) {
  const JobHeader h{kind, result ? result->status : uint8_t(0), index,
                    result ? uint32_t(result->text.size()) : 0u};
  std::string bytes(sizeof h, '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  if (result) bytes += result->text;
  return bytes;
}

void run_jobs(size_t count, int workers, const JobWork& work, const JobDone& done,
              uint64_t list_key) {
  // Whatever went wrong, workers never start workers of their own.
  if (!serve_as_worker(count, list_key, work)) workers = 1;
  if (count == 0) return;
  if (size_t(workers) > count) workers = int(count);
  std::vector<bool> reported(count, false);
  WorkersRun run;
  if (workers > 1) {
    std::fflush(nullptr);  // nothing buffered may be written twice
    run = run_on_workers(count, workers, list_key, work, [&](size_t i, JobResult&& r) {
      reported[i] = true;
      done(i, std::move(r));
    });
  }
  // Jobs no worker got to (none could be started, every one was lost or made another list):
  // done here.
  size_t here = 0;
  for (size_t i = 0; i < count; ++i) {
    if (reported[i]) continue;
    if (i < run.handed_out) {
      done(i, JobResult{kJobLost, catalogue::text("no result came from the worker process")});
      continue;
    }
    ++here;
    done(i, work(i));
  }
  if (job_tally_asked()) tell_tally(count, here, run.by_worker);
}
