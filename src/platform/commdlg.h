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
  const char* lpstrFilter;       // pairs of display text and pattern, then an empty string
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;            // 1-based
  char* lpstrFile;               // in: initial file name; out: full path
  DWORD nMaxFile;
  char* lpstrFileTitle;          // out: the name without its directory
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

BOOL GetOpenFileName(OPENFILENAME* ofn);  // 1: a file was chosen
DWORD CommDlgExtendedError();             // 0: the dialog was cancelled
