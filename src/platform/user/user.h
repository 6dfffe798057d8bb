// The window services: window class and main window, message queue and loop, repaint,
// accelerators, timers, watched files, menus, dialog boxes, message boxes, captions, system
// metrics, icons and cursors.
// A back end (headless for tests, or the desktop) realises what a person sees and does;
// the program calls only these services.
#pragma once
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/file_change.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"
#include "platform/user/resource.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
