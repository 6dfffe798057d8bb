// The worker pool's fixture on Linux: the environment through the C library, a kill by
// SIGKILL.
#include <csignal>
#include <cstdlib>
#include <string>

#include "cli/job_runner_fixture.h"

namespace jobtests {

void set_variable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

void unset_variable(const char* name) { ::unsetenv(name); }

void end_as_killed() {
  std::raise(SIGKILL);
  std::abort();  // not reached: SIGKILL cannot be caught
}

const char* killed_words() { return "the worker process was killed by signal 9 (Killed)"; }

}  // namespace jobtests
