// The worker pool's fixture on Windows: the C library's setting of the environment, which
// reaches the system's too, and an end by the system's own status of an access violation.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "cli/job_runner_fixture.h"

namespace jobtests {

void set_variable(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

void unset_variable(const char* name) { _putenv_s(name, ""); }

void end_as_killed() {
  TerminateProcess(GetCurrentProcess(), 0xC0000005u);
  std::abort();  // not reached: the process ends with the call
}

const char* killed_words() {
  return "the worker process ended with status 0xC0000005 (an access violation)";
}

}  // namespace jobtests
