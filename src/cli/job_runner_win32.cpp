// Running the jobs on Windows: one after another in this process. Windows cannot fork, and
// the program's one loaded picture lives in program-wide state, so threads cannot share the
// work either; the jobs run in index order, each reported as it is done, whatever the
// number of workers asked for.
#include <windows.h>

#include "cli/job_runner.h"

int usable_cores() {
  DWORD_PTR mine = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) && mine != 0) {
    int n = 0;
    for (; mine != 0; mine &= mine - 1) ++n;
    return n;
  }
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

void run_jobs(size_t count, int, const JobWork& work, const JobDone& done) {
  for (size_t i = 0; i < count; ++i) done(i, work(i));
}
