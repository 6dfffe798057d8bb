// The worker pool: every job's result arrives once, whatever the number of workers, the
// workers share them, and a worker that dies loses only the job it was doing. On Windows too,
// where the workers are the test program started again (job_runner_fixture.h).
#include "cli/job_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "case_name.h"
#include "cli/job_runner_fixture.h"

namespace {

using jobtests::JobRunner;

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
    if (i == 2) jobtests::end_as_killed();
    return JobResult{0, std::to_string(i)};
  });
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[2].status, kJobLost);
  EXPECT_EQ(got[2].text, jobtests::killed_words());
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

}  // namespace
