// Running one job per list index on several worker processes. The program keeps one loaded
// picture in program-wide state, so workers are forked processes, never threads: each takes
// the next index from a counter they share, does the job and sends the result back over its
// own pipe. Results reach the caller in the order they finish; the caller puts them in order.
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

// Runs work(i) for every i in [0, count) on `workers` processes (1: in this process, no
// fork) and calls done(i, result) in this process for each, once, as results come in. A job
// lost with its worker is reported with kJobLost and why; the other workers go on.
void run_jobs(size_t count, int workers, const JobWork& work, const JobDone& done);

// The number of cores this process may run on.
int usable_cores();
