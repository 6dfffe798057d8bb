// Timers: each window's running timers, posted as WM_TIMER when due, and the clock.
#include "platform/user/timer.h"

#include <algorithm>
#include <chrono>

#include "platform/user/user_internal.h"

namespace win {

void Backend::wait_input_for(int, int) { wait_input(); }

DWORD Backend::tick_count() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return DWORD(uint64_t(ms) & 0xFFFF'FFFFu);
}

namespace {

// The millisecond clock wraps after 2^32: a time `ms` after `t` on it.
DWORD clock_after(DWORD t, DWORD ms) { return DWORD((uint64_t(t) + ms) & 0xFFFF'FFFFu); }

// Milliseconds from now until `due`, as the wrapping clock counts: 0 when it has passed.
// A distance of 2^31 or more ahead counts as behind, as a signed 32-bit difference would.
int64_t until(DWORD due, DWORD now) {
  int64_t left = int64_t(due) - int64_t(now);
  if (left < 0) left += int64_t(1) << 32;
  if (left >= int64_t(1) << 31) return 0;
  return left;
}

bool queued_timer(HWND hwnd, UINT id) {
  for (const Queued& q : state().queue)
    if (q.msg.hwnd == hwnd && q.msg.message == WM_TIMER && q.msg.wParam == id) return true;
  return false;
}

}  // namespace

void post_due_timers() {
  State& s = state();
  std::erase_if(s.timers, [](const Timer& t) { return !find_window(t.hwnd); });
  const DWORD now = the_backend().tick_count();
  for (Timer& t : s.timers) {
    if (until(t.due, now) > 0 || queued_timer(t.hwnd, t.id)) continue;
    post(t.hwnd, WM_TIMER, WPARAM(t.id), 0);
    t.due = clock_after(now, t.elapse);
  }
}

int next_timer_in() {
  const DWORD now = the_backend().tick_count();
  int64_t next = -1;
  for (const Timer& t : state().timers) {
    if (queued_timer(t.hwnd, t.id)) continue;  // nothing more to post until it is taken
    int64_t left = until(t.due, now);
    if (next < 0 || left < next) next = left;
  }
  return int(next);
}

}  // namespace win

using win::state;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, void*) {
  if (!win::find_window(hwnd)) return 0;
  elapse = std::clamp<UINT>(elapse, 1, 0x7FFF'FFFF);
  const DWORD due = win::clock_after(win::the_backend().tick_count(), elapse);
  for (win::Timer& t : state().timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapse;
      t.due = due;
      return id;
    }
  state().timers.push_back(win::Timer{hwnd, id, elapse, due});
  return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  win::State& s = state();
  std::erase_if(s.queue, [&](const win::Queued& q) {
    return q.msg.hwnd == hwnd && q.msg.message == WM_TIMER && q.msg.wParam == id;
  });
  return std::erase_if(s.timers,
                       [&](const win::Timer& t) { return t.hwnd == hwnd && t.id == id; }) != 0;
}

DWORD GetTickCount() { return win::the_backend().tick_count(); }
