// Cursors, a window service: the two the system has, the one shown now, and the hook
// through which the window services let a back end show it.
#pragma once
#include "platform/types.h"

constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;

HCURSOR LoadCursor(HINSTANCE inst, int id);  // 0: no such cursor
HCURSOR SetCursor(HCURSOR cursor);           // the previous cursor; 0 for a bad handle

namespace win {

HCURSOR current_cursor();
int cursor_id(HCURSOR cursor);  // IDC_ARROW, IDC_WAIT, or 0
void set_cursor_hook(void (*hook)(HCURSOR));

}  // namespace win
