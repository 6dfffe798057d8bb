// The three small windows that commands open: the about box, the line-width dialog and the
// information box.
#pragma once
#include <cstdint>

#include "platform/types.h"

extern int16_t t_lin_tmp;       // width as last read from the edit box; -1: no number
extern char    buf_string[30];  // text exchanged with the edit box
extern char    buf[500];        // text of the information box
extern char    buftit[80];      // its caption

constexpr int IDD_ABOUT = 401;
constexpr int IDD_PENWIDTH = 402;
constexpr int IDC_PENWIDTH_EDIT = 403;

void reset_dialogs();  // the dialogs' texts back to their start values

BOOL ABOUT(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void OpHand();
BOOL OPHANDPROC(HWND hDlg, UINT iMessage, WPARAM wParam, LPARAM lParam);
// The file part of the information box: the loaded picture's program and name (given, so
// that a caller may show them in its own form), length, colours and commands.
void file_properties(char (&text)[500], const char* program, const char* name);
void help_file(HWND hwnd);
