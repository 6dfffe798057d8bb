// The workers of the job runner on Windows: each is the tool started again with its own
// command line, which takes its indices from this process over a pipe.
//
// Windows cannot fork, and the program's one loaded picture lives in program-wide state, so
// the workers are whole processes that make the list again. The tool's command line brings a
// worker to the same run_jobs call; there it finds its pipes named in RZ_JOB_WORKER, tells
// that it is ready, then does each index it is sent and sends the result back. Its standard
// input, output and error are NUL, so that nothing it prints on the way reaches the user, and
// it is in a job object that ends it when this process ends (Ctrl+C, a kill).
//
// No index is sent before every worker is ready or gone: a worker judges the files (is an
// output up to date?) as this process did, before any output is written. A worker whose list
// differs from this process's (another count or key: files changed between the two walks)
// ends at once without a job; so does a test program's worker that comes to another run_jobs
// call first. A value of RZ_JOB_WORKER that is not a worker's own (malformed, set by hand,
// handles that are not this process's pipes, another parent) is taken away and not obeyed:
// the tool then runs as usual.
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/job_runner.h"
#include "cli/job_runner_system.h"
#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

constexpr wchar_t kWorkerVariable[] = L"RZ_JOB_WORKER";

// A worker's messages (JobHeader) are of kind 'R' (ready for indices) or 'D' (done, with
// the result); indices go the other way as bare 64-bit numbers. A result longer than this is
// not one of ours: the worker is stopped.
constexpr uint32_t kLongestText = 1u << 30;
// The exit status of a worker stopped by this process (it never had a job).
constexpr UINT kStopped = 0xE000'0001u;

bool read_all(HANDLE from, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    DWORD got = 0;
    const DWORD ask = size > 0x10000 ? 0x10000 : DWORD(size);
    if (!ReadFile(from, p, ask, &got, nullptr) || got == 0) return false;
    p += got;
    size -= got;
  }
  return true;
}

bool write_all(HANDLE to, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD put = 0;
    const DWORD ask = size > 0x10000 ? 0x10000 : DWORD(size);
    if (!WriteFile(to, p, ask, &put, nullptr) || put == 0) return false;
    p += put;
    size -= put;
  }
  return true;
}

// ---- the worker's side ------------------------------------------------------------------

struct WorkerRole {
  uint64_t count = 0, key = 0;
  HANDLE jobs = nullptr, results = nullptr;
};

// "<parent id> <count> <key> <jobs handle> <results handle>", decimal numbers.
std::optional<std::vector<uint64_t>> numbers_of(const std::wstring& value) {
  std::vector<uint64_t> numbers;
  size_t at = 0;
  while (at < value.size()) {
    if (!numbers.empty()) {
      if (value[at] != L' ') return std::nullopt;
      ++at;
    }
    uint64_t n = 0;
    const size_t from = at;
    for (; at < value.size() && value[at] >= L'0' && value[at] <= L'9'; ++at) {
      const uint64_t digit = uint64_t(value[at] - L'0');
      if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
      n = n * 10 + digit;
    }
    if (at == from) return std::nullopt;
    numbers.push_back(n);
  }
  if (numbers.size() != 5) return std::nullopt;
  return numbers;
}

DWORD parent_process_id() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  const DWORD me = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == me) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent;
}

bool is_own_pipe(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
    if (GetStdHandle(which) == h) return false;
  return GetFileType(h) == FILE_TYPE_PIPE;
}

// The role this process was started for, read from the environment and taken out of it (so
// that nothing started from here is given it): none when the variable is absent, `trusted`
// false when it is there but not a worker's own.
struct Role {
  bool named = false;  // the variable was there
  std::optional<WorkerRole> trusted;
};

std::optional<WorkerRole> worker_role_of(const std::wstring& value);

Role worker_role() {
  Role role;
  const DWORD size = GetEnvironmentVariableW(kWorkerVariable, nullptr, 0);
  if (size == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return role;
  role.named = true;
  std::wstring value(size + 1, L'\0');
  const DWORD length = GetEnvironmentVariableW(kWorkerVariable, value.data(), DWORD(value.size()));
  SetEnvironmentVariableW(kWorkerVariable, nullptr);
  if (length >= value.size()) return role;
  value.resize(length);
  role.trusted = worker_role_of(value);
  return role;
}

std::optional<WorkerRole> worker_role_of(const std::wstring& value) {
  const auto numbers = numbers_of(value);
  if (!numbers) return std::nullopt;
  const uint64_t parent = (*numbers)[0];
  WorkerRole role;
  role.count = (*numbers)[1];
  role.key = (*numbers)[2];
  if ((*numbers)[3] > UINTPTR_MAX || (*numbers)[4] > UINTPTR_MAX) return std::nullopt;
  role.jobs = reinterpret_cast<HANDLE>(uintptr_t((*numbers)[3]));
  role.results = reinterpret_cast<HANDLE>(uintptr_t((*numbers)[4]));
  if (role.jobs == role.results || !is_own_pipe(role.jobs) || !is_own_pipe(role.results))
    return std::nullopt;
  if (parent == 0 || parent != parent_process_id()) return std::nullopt;
  return role;
}

bool send(HANDLE to, char kind, uint64_t index, const JobResult* result) {
  const std::string bytes = job_message(kind, index, result);
  return write_all(to, bytes.data(), bytes.size());
}

[[noreturn]] void serve(const WorkerRole& role, size_t count, uint64_t key, const JobWork& work) {
  // Another list than the one the indices are of: no job may be done from it.
  if (role.count != count || role.key != key) std::_Exit(0);
  if (!send(role.results, 'R', count, nullptr)) std::_Exit(1);
  for (;;) {
    uint64_t index = 0;
    if (!read_all(role.jobs, &index, sizeof index)) std::_Exit(0);  // no more jobs
    if (index >= count) std::_Exit(1);
    JobResult r = work(size_t(index));
    if (r.text.size() > kLongestText) r = JobResult{r.status, r.text.substr(0, kLongestText)};
    if (!send(role.results, 'D', index, &r)) std::_Exit(1);
  }
}

// ---- this process's side ----------------------------------------------------------------

std::string how_it_ended(DWORD code) {
  struct Known {
    DWORD code;
    const char* what;
  };
  static const Known known[] = {
      {0xC0000005u, to_translate("an access violation")},
      {0xC00000FDu, to_translate("a stack overflow")},
      {0xC0000409u, to_translate("a failed check")},
      {0xC0000094u, to_translate("a division by zero")},
      {0xC000013Au, to_translate("ended by Ctrl+C")},
      {0xC0000017u, to_translate("out of memory")},
      {kStopped, to_translate("stopped by rorezivi-cli")},
  };
  char number[32];
  // Small codes are a program's own exit status; large ones are the system's, told in hex.
  if (code < 0x10000u)
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(code));
  else std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
  for (const Known& k : known)
    if (k.code == code)
      return printed(catalogue::text("the worker process ended with status %s (%s)"), number,
                     catalogue::text(k.what));
  return printed(catalogue::text("the worker process ended with status %s"), number);
}

// What a worker's reader thread hands the main thread.
struct Event {
  size_t worker;
  char kind;  // 'R' ready, 'D' done, 'E' ended
  uint64_t index = 0;
  JobResult result;
  DWORD code = 0;  // for 'E'
};

class EventQueue {
 public:
  void push(Event&& e) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(std::move(e));
    }
    ready_.notify_one();
  }
  // The next event; none when the deadline passed first.
  std::optional<Event> pop(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.wait_until(lock, deadline, [&] { return !events_.empty(); })) return std::nullopt;
    Event e = std::move(events_.front());
    events_.pop_front();
    return e;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> events_;
};

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE v) : h(v == INVALID_HANDLE_VALUE ? nullptr : v) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void close() {
    if (h) CloseHandle(h);
    h = nullptr;
  }
};

struct Worker {
  Handle process;
  Handle jobs;     // this process's end: indices go out
  Handle results;  // this process's end: messages come in
  std::thread reader;
  bool ready = false, ended = false, busy = false;
  uint64_t current = 0;
  size_t done = 0;  // results it sent
};

// Reads one worker's messages until its pipe ends, then waits for the process and tells how
// it ended. I/O only: the program's state is the main thread's.
void read_worker(size_t k, HANDLE results, HANDLE process, EventQueue& queue) {
  for (;;) {
    JobHeader h{};
    if (!read_all(results, &h, sizeof h)) break;
    if ((h.kind != 'R' && h.kind != 'D') || h.length > kLongestText) {
      TerminateProcess(process, kStopped);
      break;
    }
    Event e{k, h.kind, h.index, {h.status, std::string(h.length, '\0')}, 0};
    if (h.length && !read_all(results, e.result.text.data(), h.length)) break;
    queue.push(std::move(e));
  }
  // The pipe ends as the worker does; one that lingers after closing it is ended.
  if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process, kStopped);
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) code = kStopped;
  queue.push(Event{k, 'E', 0, {}, code});
}

std::wstring module_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// This process's environment without RZ_JOB_WORKER, then `own` (NAME=value), as a block.
std::wstring environment_with(const std::wstring& own) {
  std::wstring block;
  if (wchar_t* env = GetEnvironmentStringsW()) {
    const std::wstring name = std::wstring(kWorkerVariable) + L"=";
    for (const wchar_t* p = env; *p; p += std::wcslen(p) + 1) {
      const size_t n = std::wcslen(p);
      if (n >= name.size() && _wcsnicmp(p, name.c_str(), name.size()) == 0) continue;
      block.append(p, n + 1);
    }
    FreeEnvironmentStringsW(env);
  }
  block += own;
  block += L'\0';
  block += L'\0';
  return block;
}

// The job object that ends every worker when this process ends, however it ends.
HANDLE make_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

std::wstring decimal(uint64_t n) { return std::to_wstring(n); }

// Starts one worker, its standard streams on `nul`, inheriting only its two pipe ends. It
// shares this process's console, if any: Ctrl+C reaches it too, and its console handler
// removes the temporary file of an output it was writing.
bool start_worker(Worker& w, HANDLE job, HANDLE nul, const std::wstring& program, size_t count,
                  uint64_t key) {
  SECURITY_ATTRIBUTES kept{sizeof kept, nullptr, FALSE};
  HANDLE jobs_read = nullptr, jobs_write = nullptr, results_read = nullptr, results_write = nullptr;
  if (!CreatePipe(&jobs_read, &jobs_write, &kept, 0)) return false;
  if (!CreatePipe(&results_read, &results_write, &kept, 0)) {
    CloseHandle(jobs_read);
    CloseHandle(jobs_write);
    return false;
  }
  w.jobs.h = jobs_write;
  w.results.h = results_read;
  Handle child_jobs(jobs_read), child_results(results_write);
  if (!SetHandleInformation(jobs_read, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ||
      !SetHandleInformation(results_write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
    return false;

  HANDLE inherited[] = {jobs_read, results_write, nul};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
  const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                inherited, sizeof inherited, nullptr, nullptr);
  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof start;
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  start.StartupInfo.hStdInput = start.StartupInfo.hStdOutput = start.StartupInfo.hStdError = nul;
  start.lpAttributeList = attributes;

  const std::wstring own = std::wstring(kWorkerVariable) + L"=" + decimal(GetCurrentProcessId()) +
                           L" " + decimal(count) + L" " + decimal(key) + L" " +
                           decimal(reinterpret_cast<uintptr_t>(jobs_read)) + L" " +
                           decimal(reinterpret_cast<uintptr_t>(results_write));
  std::wstring environment = environment_with(own);
  std::wstring command_line = GetCommandLineW();
  PROCESS_INFORMATION started{};
  const BOOL made =
      listed &&
      CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                     CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                     environment.data(), nullptr, &start.StartupInfo, &started);
  DeleteProcThreadAttributeList(attributes);
  if (!made) return false;
  w.process.h = started.hProcess;
  // Only a worker that the job object holds may run: it must not outlive this process.
  if (!AssignProcessToJobObject(job, started.hProcess)) {
    TerminateProcess(started.hProcess, kStopped);
    CloseHandle(started.hThread);
    w.process.close();
    return false;
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  return true;
}

// How long the workers may take to come to their run_jobs call: as long as this process
// took to come to its own, four times over and more, under a loaded machine.
std::chrono::steady_clock::duration time_to_get_ready() {
  FILETIME created{}, ended{}, kernel{}, user{};
  auto took = std::chrono::seconds(0);
  if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    if (ticks(now) > ticks(created))
      took = std::chrono::seconds((ticks(now) - ticks(created)) / 10'000'000u);
  }
  return std::chrono::seconds(30) + 4 * took;
}

// The workers of one run_jobs call. Whatever way it is left, the workers are stopped and
// their readers joined.
class Pool {
 public:
  explicit Pool(size_t n) : workers_(n) {}
  ~Pool() {
    for (Worker& w : workers_) {
      w.jobs.close();
      if (w.process.h && w.reader.joinable()) TerminateProcess(w.process.h, kStopped);
    }
    for (Worker& w : workers_)
      if (w.reader.joinable()) w.reader.join();
    if (job_) CloseHandle(job_);
    if (nul_) CloseHandle(nul_);
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Starts as many workers as it can; the number started.
  size_t start(size_t count, uint64_t key) {
    job_ = make_job();
    const std::wstring program = module_path();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    nul_ = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, OPEN_EXISTING, 0, nullptr);
    if (nul_ == INVALID_HANDLE_VALUE) nul_ = nullptr;
    if (!job_ || !nul_ || program.empty()) return 0;
    size_t started = 0;
    for (size_t k = 0; k < workers_.size(); ++k) {
      Worker& w = workers_[k];
      if (!start_worker(w, job_, nul_, program, count, key)) {
        w.jobs.close();
        w.results.close();
        w.ended = true;
        continue;
      }
      w.reader = std::thread(read_worker, k, w.results.h, w.process.h, std::ref(queue_));
      ++started;
    }
    // The workers have their NUL; no other process is started with it.
    CloseHandle(nul_);
    nul_ = nullptr;
    return started;
  }

  // Hands out every index to the workers as they come free and reports the results. The
  // indices no worker got are left unreported.
  void run(size_t count, const JobDone& report) {
    // First every worker comes to its run_jobs call, or ends, or is stopped for taking too
    // long; only then does the first index go out.
    const auto never = std::chrono::steady_clock::time_point::max();
    auto deadline = std::chrono::steady_clock::now() + time_to_get_ready();
    while (!all([](const Worker& w) { return w.ready || w.ended; })) {
      std::optional<Event> e = queue_.pop(deadline);
      if (!e) {  // their ends are on the way
        for (Worker& w : workers_)
          if (!w.ready && !w.ended && w.process.h) TerminateProcess(w.process.h, kStopped);
        deadline = never;
        continue;
      }
      take(std::move(*e), report, false);
    }
    for (size_t k = 0; k < workers_.size(); ++k)
      if (workers_[k].ready && !workers_[k].ended) hand_out(k, count);
    while (!all([](const Worker& w) { return w.ended; })) {
      std::optional<Event> e = queue_.pop(never);
      if (!e) continue;
      const size_t k = e->worker;
      if (take(std::move(*e), report, true)) hand_out(k, count);
    }
  }

 private:
  template <class Test>
  bool all(Test test) const {
    for (const Worker& w : workers_)
      if (!test(w)) return false;
    return true;
  }

  // Takes in one event; true when the worker is free for another index.
  template <class Report>
  bool take(Event&& e, Report& report, bool handing_out) {
    Worker& w = workers_[e.worker];
    switch (e.kind) {
      case 'R': w.ready = true; return handing_out;
      case 'D':
        if (!w.busy || e.index != w.current) {  // not the job it was given: not ours to trust
          TerminateProcess(w.process.h, kStopped);
          return false;
        }
        w.busy = false;
        ++w.done;
        report(size_t(e.index), std::move(e.result));
        return true;
      default:  // 'E'
        w.ended = true;
        w.jobs.close();
        if (w.reader.joinable()) w.reader.join();
        if (w.busy) report(size_t(w.current), JobResult{kJobLost, how_it_ended(e.code)});
        w.busy = false;
        return false;
    }
  }

  // Sends the worker the next index, or tells it there is none by closing its pipe.
  void hand_out(size_t k, size_t count) {
    Worker& w = workers_[k];
    if (w.ended || w.busy || !w.jobs.h) return;
    if (next_ >= count) {
      w.jobs.close();
      return;
    }
    const uint64_t index = next_;
    if (!write_all(w.jobs.h, &index, sizeof index)) {  // it is ending: its end is on the way
      w.jobs.close();
      return;
    }
    ++next_;
    w.busy = true;
    w.current = index;
  }

  std::vector<Worker> workers_;
  EventQueue queue_;

 public:
  // How many results each worker sent.
  std::vector<size_t> tally() const {
    std::vector<size_t> n;
    for (const Worker& w : workers_) n.push_back(w.done);
    return n;
  }
  // The indices below it went out to a worker.
  size_t handed_out() const { return next_; }

 private:
  HANDLE job_ = nullptr;
  HANDLE nul_ = nullptr;
  size_t next_ = 0;
};

}  // namespace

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

bool serve_as_worker(size_t count, uint64_t list_key, const JobWork& work) {
  // A worker serves the first call it comes to, whatever it holds. A process given the
  // variable without being a worker (by hand, or from a parent that is gone) starts none.
  const Role role = worker_role();
  if (role.trusted) serve(*role.trusted, count, list_key, work);
  return !role.named;
}

bool job_tally_asked() { return GetEnvironmentVariableW(L"RZ_JOB_TALLY", nullptr, 0) > 1; }

WorkersRun run_on_workers(size_t count, int workers, uint64_t list_key, const JobWork&,
                          const JobDone& report) {
  Pool pool{size_t(workers)};
  if (pool.start(count, list_key) > 0) pool.run(count, report);
  return {pool.handed_out(), pool.tally()};
}
