// The application shell: main window state, view settings, and the routines that the
// menu commands, dialogs and the paint handler share.
#pragma once
#include <cstdint>

#include "platform/types.h"

// ---- main window ---------------------------------------------------------------------------
extern HINSTANCE hInst;
extern HWND      hWnd;          // 0 until CreateWindow has returned
extern HACCEL    hAccTable;
extern HDC       hdc;
extern HICON     rorezivi_icon;
extern char      szClassName[14];
extern char      win_title[100];
extern char      cmd_line[129];
extern int16_t   aspx, aspy;    // the display's relative pixel width and height
extern int16_t   cxClient, cyClient;

// ---- view settings ---------------------------------------------------------------------------
extern int16_t t_lin;   // line width in pixels, 1..200
extern int16_t propor;  // 1: picture area of 4:3 proportions
extern int16_t invers;  // 1: inverse palette on white
extern int16_t matr;    // 1: characters in the raster font

void reset_settings();  // the settings the program starts with

int tst_rastr();   // 1: the raster font may be used for this picture and picture area
int work_rastr();  // keeps item 315 and matr in step with tst_rastr; returns its answer

// ---- command identifiers -------------------------------------------------------------------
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
