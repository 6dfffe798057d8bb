// The fixture of the worker pool's tests: a worker of a test program on Windows is the
// program started again, which must run only the test that started it and know itself.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "cli/job_runner.h"

namespace jobtests {

// The system's side (job_runner_fixture_posix.cpp, job_runner_fixture_win32.cpp).
// Sets or removes a variable of the environment, the one a worker is given.
void set_variable(const char* name, const std::string& value);
void unset_variable(const char* name);
// Ends this process as the system ends one it kills (SIGKILL; on Windows an access
// violation), and the words the runner tells of a worker that ended so.
[[noreturn]] void end_as_killed();
const char* killed_words();

// The id of the process that runs the test, and the test it runs.
inline constexpr char kParent[] = "RZ_TEST_JOB_PARENT";
inline constexpr char kTarget[] = "RZ_TEST_JOB_TARGET";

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

}  // namespace jobtests
