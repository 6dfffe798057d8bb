// The common open-file dialog.
#pragma once
#include "platform/types.h"

constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;  // pairs of display text and pattern, then an empty string
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  char* lpstrFile;     // in: initial file name; out: full path
  DWORD nMaxFile;
  char* lpstrFileTitle;  // out: the name without its directory
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char* lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  const char* lpTemplateName;
};

// CommDlgExtendedError codes.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;      // lStructSize is not the record's size
constexpr DWORD CDERR_INITIALIZATION = 0x0002;  // no record
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;  // the chosen path or title does not fit
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;   // the dialog could not be shown

BOOL GetOpenFileName(OPENFILENAME* ofn);  // 1: a file was chosen
DWORD CommDlgExtendedError();             // 0: the dialog was cancelled
