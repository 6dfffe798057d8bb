// The program's main module: entry, main window and its message handling.
#include "shell/shell.h"

HINSTANCE hInst = 0;
HWND      hWnd = 0;
HACCEL    hAccTable = 0;
HDC       hdc = 0;
HICON     rorezivi_icon = 0;
char      szClassName[14] = "RoReziviClass";
char      win_title[100] = "RoRezivi";
char      cmd_line[129] = "";
int16_t   aspx = 0, aspy = 0;
int16_t   cxClient = 0, cyClient = 0;
