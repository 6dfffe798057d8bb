// The worker pool: every job's result arrives once, whatever the number of workers, a worker
// that dies loses only the job it was doing, and on Windows a worker is the test program
// started again, which must come to the same list or do nothing.
#include "cli/job_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "case_name.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>
#endif

namespace {

void set_variable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
  SetEnvironmentVariableA(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

void unset_variable(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
  SetEnvironmentVariableA(name, nullptr);
#else
  ::unsetenv(name);
#endif
}

constexpr char kParent[] = "RZ_TEST_JOB_PARENT";  // the id of the process that runs the test
constexpr char kTarget[] = "RZ_TEST_JOB_TARGET";  // the test it runs

// A worker of a test program on Windows is the program started again: it runs only the test
// that started it (GTEST_FILTER, or skipping the others when a filter was given on the
// command line) and serves that test's first run_jobs call. Every process of a test knows
// whether it is the test's own by the id the fixture leaves in the environment, on Linux too.
class JobRunner : public ::testing::Test {
 protected:
  static bool in_worker() {
    const char* parent = std::getenv(kParent);
    return parent && std::to_string(::getpid()) != parent;
  }
  static const char* where() { return in_worker() ? "there" : "here"; }

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string me = std::string(info->test_suite_name()) + "." + info->name();
    const char* target = std::getenv(kTarget);
    if (in_worker() && target && me != target) GTEST_SKIP() << "a worker of " << target;
    if (in_worker()) return;
    set_variable(kParent, std::to_string(::getpid()));
    set_variable(kTarget, me);
    set_variable("GTEST_FILTER", me);
  }
  void TearDown() override {
    if (in_worker()) return;
    for (const char* name : {kParent, kTarget, "GTEST_FILTER"}) unset_variable(name);
  }

  static std::map<size_t, JobResult> run(size_t count, int workers, const JobWork& work,
                                         uint64_t key = 0) {
    std::map<size_t, JobResult> got;
    run_jobs(
        count, workers, work,
        [&](size_t i, JobResult&& r) {
          EXPECT_FALSE(got.count(i)) << "job " << i << " reported twice";
          got[i] = std::move(r);
        },
        key);
    return got;
  }
};

struct CountCase {
  const char* what;
  size_t count;
  int workers;
};
const CountCase count_cases[] = {
    {"no job on 4", 0, 4},   {"one job on 1", 1, 1},  {"one job on 8", 1, 8},
    {"50 jobs on 1", 50, 1}, {"50 jobs on 3", 50, 3}, {"7 jobs on 64", 7, 64},
};

class JobCounts : public JobRunner, public ::testing::WithParamInterface<CountCase> {};

TEST_P(JobCounts, EveryJobOnceWithItsResult) {
  const CountCase& c = GetParam();
  auto got = run(c.count, c.workers, [](size_t i) {
    // A long text crosses the pipe in pieces; the process tells where the work was done.
    std::string text(i * 997 % 70000, char('a' + i % 26));
    return JobResult{uint8_t(i % 5), text + where()};
  });
  ASSERT_EQ(got.size(), c.count);
  const std::string where = c.workers > 1 && c.count > 1 ? "there" : "here";
  for (const auto& [i, r] : got) {
    EXPECT_EQ(r.status, i % 5);
    EXPECT_EQ(r.text, std::string(i * 997 % 70000, char('a' + i % 26)) + where) << "job " << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Counts, JobCounts, ::testing::ValuesIn(count_cases), testnames::ByWhat());

TEST_F(JobRunner, SeveralWorkersShareTheJobs) {
  // Each job takes a while, so that no worker can do them all before the others start.
  auto got = run(12, 3, [](size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return JobResult{0, std::to_string(::getpid())};
  });
  ASSERT_EQ(got.size(), 12u);
  std::set<std::string> processes;
  for (const auto& [i, r] : got) processes.insert(r.text);
  EXPECT_GE(processes.size(), 2u);
  EXPECT_FALSE(processes.count(std::to_string(::getpid()))) << "a job was done here";
}

TEST_F(JobRunner, AWorkerThatDiesLosesOnlyItsJob) {
  auto got = run(40, 4, [](size_t i) {
    if (i == 13) ::_exit(3);
    return JobResult{0, std::to_string(i)};
  });
  ASSERT_EQ(got.size(), 40u);
  for (const auto& [i, r] : got) {
    if (i == 13) {
      EXPECT_EQ(r.status, kJobLost);
      EXPECT_EQ(r.text, "the worker process ended with status 3");
    } else {
      EXPECT_EQ(r.status, 0) << i;
      EXPECT_EQ(r.text, std::to_string(i));
    }
  }
}

TEST_F(JobRunner, AWorkerKilledByTheSystemIsToldInItsWords) {
  auto got = run(6, 2, [](size_t i) {
    if (i == 2) {
#ifdef _WIN32
      TerminateProcess(GetCurrentProcess(), 0xC0000005u);
#else
      std::raise(SIGKILL);
#endif
    }
    return JobResult{0, std::to_string(i)};
  });
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[2].status, kJobLost);
#ifdef _WIN32
  EXPECT_EQ(got[2].text, "the worker process ended with status 0xC0000005 (an access violation)");
#else
  EXPECT_EQ(got[2].text, "the worker process was killed by signal 9 (Killed)");
#endif
  for (const size_t i : {0, 1, 3, 4, 5}) EXPECT_EQ(got[i].text, std::to_string(i));
}

TEST_F(JobRunner, WhenEveryWorkerDiesTheLostJobsAreToldAndTheRestDoneHere) {
  // Each worker dies on its first job; nothing is taken after that, so the rest is done here.
  auto got = run(10, 2, [](size_t i) {
    if (in_worker()) ::_exit(1);
    return JobResult{0, std::to_string(i)};
  });
  ASSERT_EQ(got.size(), 10u);
  size_t lost = 0;
  for (const auto& [i, r] : got) {
    if (r.status == kJobLost) ++lost;
    else {
      EXPECT_EQ(r.text, std::to_string(i));
    }
  }
  EXPECT_EQ(lost, 2u);
}

TEST_F(JobRunner, UsableCoresIsAtLeastOne) { EXPECT_GE(usable_cores(), 1); }

#ifdef _WIN32
// Only Windows makes the list again in every worker; forked workers share the parent's.
struct ListCase {
  const char* what;
  size_t count_there;  // the list a worker makes: its count and key
  uint64_t key_there;
};
const ListCase list_cases[] = {
    {"one file more", 11, 7},
    {"one file less", 9, 7},
    {"as many files, other paths", 10, 8},
};

class JobLists : public JobRunner, public ::testing::WithParamInterface<ListCase> {};

TEST_P(JobLists, AWorkerWithAnotherListDoesNoJob) {
  const ListCase& c = GetParam();
  const bool worker = in_worker();
  std::map<size_t, JobResult> got = run(
      worker ? c.count_there : 10, 3,
      [](size_t i) {
        return JobResult{0, std::to_string(i) + where()};
      },
      worker ? c.key_there : 7);
  ASSERT_EQ(got.size(), 10u);
  for (const auto& [i, r] : got) EXPECT_EQ(r.text, std::to_string(i) + "here");
}
INSTANTIATE_TEST_SUITE_P(Lists, JobLists, ::testing::ValuesIn(list_cases), testnames::ByWhat());

DWORD parent_of_this_process() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent;
}

// RZ_JOB_WORKER set by hand: not obeyed, taken out of the environment, and the jobs are
// done here, one after another, however well the value is made.
TEST_F(JobRunner, AWorkerVariableThatIsNotAWorkersOwnIsIgnored) {
  HANDLE read_end = nullptr, write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const std::string parent = std::to_string(parent_of_this_process());
  const std::string me = std::to_string(GetCurrentProcessId());
  auto number = [](HANDLE h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); };
  const std::string pipes = number(read_end) + " " + number(write_end);
  struct Case {
    const char* what;
    std::string value;
  };
  const Case cases[] = {
      {"empty", ""},
      {"words", "work for me"},
      {"too few numbers", parent + " 5 0 " + number(read_end)},
      {"too many numbers", parent + " 5 0 " + pipes + " 1"},
      {"two blanks", parent + "  5 0 " + pipes},
      {"a blank in front", " " + parent + " 5 0 " + pipes},
      {"a sign", "-" + parent + " 5 0 " + pipes},
      {"a number past 64 bits", parent + " 18446744073709551616 0 " + pipes},
      {"another parent", me + " 5 0 " + pipes},
      {"no parent", "0 5 0 " + pipes},
      {"a file for a pipe", parent + " 5 0 " + number(nul) + " " + number(write_end)},
      {"one handle twice", parent + " 5 0 " + number(read_end) + " " + number(read_end)},
      {"handles that are none", parent + " 5 0 77777 77781"},
      {"the standard streams", parent + " 5 0 " + number(GetStdHandle(STD_INPUT_HANDLE)) + " " +
                                   number(GetStdHandle(STD_OUTPUT_HANDLE))},
  };
  for (const Case& c : cases) {
    SetEnvironmentVariableA("RZ_JOB_WORKER", c.value.c_str());
    std::map<size_t, JobResult> got = run(5, 3, [](size_t i) {
      return JobResult{0, std::to_string(i) + where()};
    });
    ASSERT_EQ(got.size(), 5u) << c.what;
    for (const auto& [i, r] : got) EXPECT_EQ(r.text, std::to_string(i) + "here") << c.what;
    EXPECT_EQ(GetEnvironmentVariableA("RZ_JOB_WORKER", nullptr, 0), 0u) << c.what << ": left set";
  }
  CloseHandle(read_end);
  CloseHandle(write_end);
  CloseHandle(nul);
}
#endif

}  // namespace
