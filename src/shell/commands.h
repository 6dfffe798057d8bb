// The menu commands: their identifiers and the handler of WM_COMMAND.
#pragma once
#include "platform/types.h"

enum : int {
  IDM_ABOUT = 301,
  IDM_EXIT = 304,
  IDM_OPEN = 306,
  IDM_THIN = 307,
  IDM_MEDIUM = 308,
  IDM_THICK = 309,
  IDM_VERYTHICK = 310,
  IDM_PROPOR = 312,
  IDM_FILEINFO = 313,
  IDM_INVERS = 314,
  IDM_RASTER = 315,
  IDM_PENWIDTH = 316,
  IDM_PRESET = 318,
};

// The WM_COMMAND branch of WndProc: menu choices and accelerator keys alike.
LRESULT do_command(HWND hwnd, WPARAM id);
