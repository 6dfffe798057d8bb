// The window services: window class and main window, message queue and loop, repaint,
// accelerators, menus, dialog boxes, message boxes, captions, system metrics, icons and
// cursors.
// A back end (headless for tests, or the desktop) realises what a person sees and does;
// the program calls only these services.
#pragma once
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_loop.h"
#include "platform/resource.h"
#include "platform/window.h"
