// Timers and the services' clock: a window asks for WM_TIMER every so many milliseconds,
// and the message loop posts it when it is due.
#pragma once
#include "platform/user/message_loop.h"

// Starts the timer `id` of the window, or starts it again from now with the new interval
// when it runs already: WM_TIMER with wParam `id` comes every `elapse` milliseconds (at least
// 1) until KillTimer. At most one WM_TIMER of a timer waits in the queue at a time, and while
// a modal window is up it waits there for the main loop. Returns `id`, or 0 for no window.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, void* unused_procedure);
// Stops the timer; a WM_TIMER of it still in the queue is taken out. 0 when none ran.
BOOL KillTimer(HWND hwnd, UINT id);
// Milliseconds on the services' clock, which the back end keeps (a scripted back end may
// keep its own); it wraps after 49 days.
DWORD GetTickCount();
