// The system's side of the job runner (job_runner_posix.cpp, job_runner_win32.cpp): how the
// worker processes are made, given their indices and heard, and what a worker sends back.
// Plain types only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/job_runner.h"

// A message from a worker: a kind the system's side gives it ('D' when the job is done,
// with the result), the result's status, the job's index and the length of the text that
// follows.
struct JobHeader {
  char kind;
  uint8_t status;
  uint64_t index;
  uint32_t length;
};

// The bytes of one message: its header, then the result's text (none without a result).
std::string job_message(char kind, uint64_t index, const JobResult* result);

// Serves this process's parent and never returns when this process is one of its workers.
// Else true when this process may start workers, false when it must do its jobs itself.
bool serve_as_worker(size_t count, uint64_t list_key, const JobWork& work);

// What became of a run on the workers.
struct WorkersRun {
  size_t handed_out = 0;          // indices below it were taken by a worker
  std::vector<size_t> by_worker;  // the results each worker sent, where the system counts them
};

// Starts up to `workers` worker processes (2 or more, no more than `count`) and reports
// each result that comes back through `report`, a lost job with kJobLost and how its worker
// ended. Returns when every worker has ended; the jobs it did not report are the caller's.
WorkersRun run_on_workers(size_t count, int workers, uint64_t list_key, const JobWork& work,
                          const JobDone& report);

// Whether the tool is asked to tell who did the jobs (RZ_JOB_TALLY, on Windows).
bool job_tally_asked();
