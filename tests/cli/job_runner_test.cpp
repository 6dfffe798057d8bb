// The worker pool: every job's result arrives once, whatever the number of workers, and a
// worker that dies loses only the job it was doing.
#include "cli/job_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

namespace {

std::map<size_t, JobResult> run(size_t count, int workers, const JobWork& work) {
  std::map<size_t, JobResult> got;
  run_jobs(count, workers, work, [&](size_t i, JobResult&& r) {
    EXPECT_FALSE(got.count(i)) << "job " << i << " reported twice";
    got[i] = std::move(r);
  });
  return got;
}

TEST(JobRunner, EveryJobOnceWithItsResult) {
  struct Case {
    size_t count;
    int workers;
  };
  const Case cases[] = {{0, 4}, {1, 1}, {1, 8}, {50, 1}, {50, 3}, {7, 64}};
  for (const Case& c : cases) {
    const pid_t parent = ::getpid();
    auto got = run(c.count, c.workers, [&](size_t i) {
      // A long text crosses the pipe in pieces; the process tells where the work was done.
      std::string text(i * 997 % 70000, char('a' + i % 26));
      return JobResult{uint8_t(i % 5), text + (::getpid() == parent ? "here" : "there")};
    });
    ASSERT_EQ(got.size(), c.count) << c.count << " jobs on " << c.workers;
    for (const auto& [i, r] : got) {
      EXPECT_EQ(r.status, i % 5);
#ifdef _WIN32
      const std::string where = "here";  // no worker processes there
#else
      const std::string where = c.workers > 1 && c.count > 1 ? "there" : "here";
#endif
      EXPECT_EQ(r.text, std::string(i * 997 % 70000, char('a' + i % 26)) + where)
          << "job " << i << " of " << c.count << " on " << c.workers;
    }
  }
}

TEST(JobRunner, AWorkerThatDiesLosesOnlyItsJob) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the jobs run in the tool's own process, one after another";
#endif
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

TEST(JobRunner, WhenEveryWorkerDiesTheLostJobsAreToldAndTheRestDoneHere) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the jobs run in the tool's own process, one after another";
#endif
  // Each worker dies on its first job; nothing is taken after that, so the rest is done here.
  const pid_t parent = ::getpid();
  auto got = run(10, 2, [&](size_t i) {
    if (::getpid() != parent) ::_exit(1);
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

TEST(JobRunner, UsableCoresIsAtLeastOne) { EXPECT_GE(usable_cores(), 1); }

}  // namespace
