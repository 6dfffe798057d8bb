// The About dialog, the pen-width dialog and the screen and file information box.
#include "shell/dialogs.h"

#include <cstdio>
#include <cstring>

#include "picture/picture.h"
#include "platform/bounded.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/user/user.h"
#include "render/drawlines.h"
#include "shell/radez.h"
#include "shell/settings.h"

int16_t t_lin_tmp = 0;
char    buf_string[30] = "";
char    buf[500] = "";
char    buftit[80] = "";

void reset_dialogs() {
  t_lin_tmp = 0;
  std::memset(buf_string, 0, sizeof buf_string);
  std::memset(buf, 0, sizeof buf);
  std::memset(buftit, 0, sizeof buftit);
}

BOOL ABOUT(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hDlg, 1);
      return 1;
    case WM_CLOSE: EndDialog(hDlg, 1); return 1;
    default: return 0;
  }
}

void OpHand() {
  FARPROC DlgProc = MakeProcInstance(OPHANDPROC, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(IDD_PENWIDTH), hWnd, DlgProc);
  FreeProcInstance(DlgProc);
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal number as "%d" does: leading blanks skipped, an optional sign, then
// the digits up to the first other character. A value beyond the 16-bit range stays at
// its nearest bound instead of wrapping, so that no long number reads as a small width.
// Returns 0 when there are no digits to read.
int read_width(const char* s, int16_t* value) {
  while (is_blank(*s)) ++s;
  int negative = 0;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (*s < '0' || *s > '9') return 0;
  int32_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    if (v > 32768) v = 32768;
  }
  if (negative) v = -v;
  if (v > 32767) v = 32767;
  *value = int16_t(v);
  return 1;
}

}  // namespace

BOOL OPHANDPROC(HWND hDlg, UINT iMessage, WPARAM wParam, LPARAM lParam) {
  switch (iMessage) {
    case WM_INITDIALOG:
      t_lin_tmp = t_lin;
      format_cut(buf_string, "%d", t_lin);
      SendDlgItemMessage(hDlg, IDC_PENWIDTH_EDIT, EM_LIMITTEXT, 25, 0);
      SetDlgItemText(hDlg, IDC_PENWIDTH_EDIT, buf_string);
      return 1;

    case WM_COMMAND:
      switch (wParam) {
        case IDC_PENWIDTH_EDIT:
          if (HIWORD(DWORD(lParam)) == EN_CHANGE) {
            // Live check: OK only while the text reads as a width of 1..200.
            GetDlgItemText(hDlg, IDC_PENWIDTH_EDIT, buf_string, 25);
            if (!read_width(buf_string, &t_lin_tmp)) t_lin_tmp = -1;
            EnableWindow(GetDlgItem(hDlg, IDOK), t_lin_tmp >= 1 && t_lin_tmp <= 200);
          }
          return 1;
        case IDOK:
          GetDlgItemText(hDlg, IDC_PENWIDTH_EDIT, buf_string, 25);
          read_width(buf_string, &t_lin_tmp);
          if (t_lin_tmp <= 0) t_lin_tmp = 1;
          if (t_lin_tmp > 200) t_lin_tmp = 200;
          t_lin = t_lin_tmp;
          EndDialog(hDlg, 1);
          return 1;
        case IDCANCEL: EndDialog(hDlg, 0); return 1;
        default: return 0;
      }

    default: return 0;
  }
}

void file_properties(char (&text)[500], const char* program, const char* name) {
  format_cut(text,
             catalogue::text_cp1251(
                 CP1251("   СВОЙСТВА ФАЙЛА\n\nСистема создавшая файл - %s\nИмя рисунка - %s\n"
                        "Длина файла - %ld\nКоличество цветов - %d\nЧисло команд - %ld")),
             program, name, long(FileSize), int(f_num_color), long(f_numcom));
}

void help_file(HWND hwnd) {
  format_cut(buf,
             catalogue::text_cp1251(
                 CP1251("   СВОЙСТВА ЭКРАНА\n\nРазмеры внутренней области окна - %d*%d\n"
                        "Aspect ratio - %d*%d\n")),
             cxClient, cyClient, aspx, aspy);
  if (FileSize == 0 || f_ymax == 0) {
    append_cut(buf, "%s", catalogue::text_cp1251(CP1251("\n   НЕТ ОТКРЫТОГО ФАЙЛА")));
    format_cut(buftit, "%s", catalogue::text_cp1251(CP1251("О файле")));
  } else {
    if (propor != 0)
      append_cut(buf, catalogue::text_cp1251(CP1251("Размер изображенного рисунка - %d*%d\n")),
                 int(dx), int(dy));
    // A long name from the command line is cut to what the caption holds.
    format_cut(buftit, catalogue::text_cp1251(CP1251("О файле %s")), nameoffile);
    char file_part[sizeof buf];
    file_properties(file_part, f_program, f_name_r);
    append_cut(buf, "\n\n%s", file_part);
  }
  MessageBox(hwnd, buf, buftit, MB_ICONINFORMATION);
}
