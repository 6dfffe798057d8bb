// The worker pool on Windows, where each worker is the test program started again: a worker
// that makes another list, a worker variable set by hand.
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "case_name.h"
#include "cli/job_runner.h"
#include "cli/job_runner_fixture.h"

namespace {

using jobtests::JobRunner;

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
}  // namespace
