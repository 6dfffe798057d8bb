// Going through a folder: the next, previous, first and last picture beside the one shown,
// and following the shown file while it is written.
#pragma once
#include "platform/types.h"

constexpr UINT ID_SETTLE = 1;        // the timer that waits for a file's writes to settle
constexpr UINT kSettleMillis = 300;  // so long without a write before it is read again

void reset_browsing();  // no file followed yet

// The picture beside the one shown: FIND_NEXT, FIND_PREVIOUS, FIND_FIRST or FIND_LAST of
// platform/folder.h. Opened as if chosen in the open dialog; at an end (or with nothing shown)
// only the error beep. 1 when a file was opened.
int browse(HWND hwnd, int which);
// The window procedure's keys for browsing; 1 when the key was theirs.
int browse_key(HWND hwnd, WPARAM vk);

// After an opener ran: the file it opened is followed (watched), in place of the one before;
// the normal view again for a new picture.
void follow_shown_file(HWND hwnd);
// WM_FILECHANGE and the settle timer's WM_TIMER.
void shown_file_changed(HWND hwnd, WPARAM what);
void shown_file_settled(HWND hwnd);
