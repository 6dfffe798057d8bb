// The workers of the job runner on Linux: forked processes that take the next index from a
// counter they share and send each result back over their own pipe.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/job_runner.h"
#include "cli/job_runner_system.h"
#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

using Counter = std::atomic<uint64_t>;
static_assert(Counter::is_always_lock_free, "the shared counter must work across processes");

bool write_all(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// Takes the next index until none is left, and tells 'S' when it starts the job, 'D' with the
// result when it is done.
[[noreturn]] void worker_main(int fd, pid_t parent, Counter* next, size_t count,
                              const JobWork& work) {
  // A worker must not outlive a run that was stopped: the end of its parent ends it, even
  // in the midst of a job (a FIFO that waits for ever). A signal the tool was started with
  // ignored would not, so the one asked for here acts as it does by default. A parent that
  // ended before this was set is seen by the parent's id, which is then another process's
  // (an adopting one: init or a subreaper).
  ::signal(SIGTERM, SIG_DFL);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(1);
  for (;;) {
    const uint64_t i = next->fetch_add(1);
    if (i >= count) break;
    if (!write_all(fd, job_message('S', i, nullptr))) ::_exit(1);
    JobResult r = work(size_t(i));
    if (!write_all(fd, job_message('D', i, &r))) ::_exit(1);
  }
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // bytes received, not yet a whole message
  bool busy = false;    // a job is started and not done
  uint64_t current = 0;
};

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status))
    return printed(catalogue::text("the worker process was killed by signal %d (%s)"),
                   WTERMSIG(status), strsignal(WTERMSIG(status)));
  return printed(catalogue::text("the worker process ended with status %d"), WEXITSTATUS(status));
}

// Takes the whole messages out of w.pending.
void take_messages(Worker& w, const JobDone& done) {
  size_t at = 0;
  for (;;) {
    if (w.pending.size() - at < sizeof(JobHeader)) break;
    JobHeader h;
    std::memcpy(&h, w.pending.data() + at, sizeof h);
    if (w.pending.size() - at - sizeof h < h.length) break;
    if (h.kind == 'S') {
      w.busy = true;
      w.current = h.index;
    } else {
      w.busy = false;
      done(size_t(h.index), JobResult{h.status, w.pending.substr(at + sizeof h, h.length)});
    }
    at += sizeof h + h.length;
  }
  w.pending.erase(0, at);
}

}  // namespace

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? int(n) : 1;
}

// Forked workers share the list they were made with: no process is a worker when it comes
// here, and the key has nothing to tell.
bool serve_as_worker(size_t, uint64_t, const JobWork&) { return true; }

bool job_tally_asked() { return false; }

WorkersRun run_on_workers(size_t count, int workers, uint64_t, const JobWork& work,
                          const JobDone& report) {
  void* shared =
      ::mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {};  // no shared memory: the work is done here
  Counter* next = new (shared) Counter(0);

  std::vector<Worker> pool;
  const pid_t parent = ::getpid();
  for (int k = 0; k < workers; ++k) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      break;
    }
    if (pid == 0) {
      ::close(fds[0]);
      for (Worker& w : pool) ::close(w.fd);
      worker_main(fds[1], parent, next, count, work);
    }
    ::close(fds[1]);
    Worker w;
    w.pid = pid;
    w.fd = fds[0];
    pool.push_back(std::move(w));
  }

  size_t open = pool.size();
  std::vector<pollfd> polls;
  char chunk[65536];
  while (open > 0) {
    polls.clear();
    for (const Worker& w : pool)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (Worker& w : pool) {
      if (w.fd < 0) continue;
      bool ready = false;
      for (const pollfd& p : polls)
        if (p.fd == w.fd && p.revents) ready = true;
      if (!ready) continue;
      const ssize_t n = ::read(w.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.pending.append(chunk, size_t(n));
        take_messages(w, report);
        continue;
      }
      // The worker has finished or died.
      ::close(w.fd);
      w.fd = -1;
      --open;
      int status = 0;
      while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
      w.pid = -1;
      if (w.busy) report(size_t(w.current), JobResult{kJobLost, how_it_ended(status)});
    }
  }
  for (Worker& w : pool) {
    if (w.fd >= 0) ::close(w.fd);
    if (w.pid > 0) {
      int status = 0;
      while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  // The indices a worker took and did not tell of are lost; none were taken without workers.
  const uint64_t taken = pool.empty() ? 0 : next->load();
  ::munmap(shared, sizeof(Counter));
  return {taken < count ? size_t(taken) : count, {}};
}
