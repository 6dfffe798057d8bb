// Running one job per list index on several worker processes. The program keeps one loaded
// picture in program-wide state, so workers are processes, never threads. On Linux they are
// forked: each takes the next index from a counter they share, does the job and sends the
// result back over its own pipe. Windows cannot fork: there each worker is the tool started
// again with its own command line, which comes to the same run_jobs call with a list of its
// own making and there takes indices from this process over a pipe. Results reach the
// caller in the order they finish; the caller puts them in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct JobResult {
  uint8_t status = 0;  // the caller's meaning, but kJobLost is the runner's own
  std::string text;
};

// The status of a job whose worker ended before it sent the result (a crash, a kill).
constexpr uint8_t kJobLost = 255;

using JobWork = std::function<JobResult(size_t index)>;
using JobDone = std::function<void(size_t index, JobResult&& result)>;

// Runs work(i) for every i in [0, count) on `workers` processes (1, or a single job: in this
// process, no worker) and calls done(i, result) in this process for each, once, as results
// come in. A job lost with its worker is reported with kJobLost and why; the other workers go
// on, and jobs no worker got to are done in this process.
//
// `list_key` names the list (a hash of what it holds). On Windows a worker makes the list
// again: one whose count or key differs from this process's does no job at all and ends, and
// its share is done by the others or here. A worker there serves the first run_jobs call it
// comes to, so the list must be made the same way up to that call.
void run_jobs(size_t count, int workers, const JobWork& work, const JobDone& done,
              uint64_t list_key = 0);

// The number of cores this process may run on.
int usable_cores();
