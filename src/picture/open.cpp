// The two openers and the loading core they share. Every text that comes from outside
// (a file name) is only ever an argument of a fixed format, and every copy into the
// program's fixed buffers is bounded: a longer name is cut, never overruns.
#include "picture/open.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "picture/picture.h"
#include "platform/bounded.h"
#include "platform/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel.h"
#include "platform/user/commdlg.h"
#include "platform/user/user.h"
#include "shell/radez.h"

// Room for any path the system opens, so that a dropped file (and --open) takes any name
// it allows.
char     Filepath_[4096] = "";
char     File_[256] = "";
uint32_t nFilInd = 1;

void reset_openers() {
  std::memset(Filepath_, 0, sizeof Filepath_);
  std::memset(File_, 0, sizeof File_);
  nFilInd = 1;
}

const char        szFilter[] = "Zo files (*.zo)\0*.zo\0All files (*.*)\0*.*\0";
const char        Errstr[] = "GetOpenFileName returned Error 0x";
const char* const no_exist_f = CP1251("Не могу прочитать файл\n%s");
const char* const format_error_f = CP1251("Файл\n%s\nне является верным ZO-файлом");

namespace {

const char* const no_memory_text = CP1251("Мало памяти для буфера файла");
const char* const error_caption = CP1251("RoRezivi: Ошибка");

// Room for the longest message: a format and a path as long as the system allows.
char message_text[4200];

void error_box(const char* text, int beep) {
  if (beep) MessageBeep(MB_ICONHAND);
  MessageBox(hWnd, text, error_caption, MB_ICONHAND);
}

// The format's one %s filled with the name; the name is never read as a format.
void error_box_named(const char* format, const char* name, int beep) {
  format_cut(message_text, format, name);
  error_box(message_text, beep);
}

void empty_record() {
  FileSize = 0;
  Buffer = nullptr;
}

// The loading core: the previous picture is discarded, a block of `length` bytes is had,
// `fill` puts the file's bytes into it (false: fewer than promised), then validation. A
// failure empties the record. On success the record's name becomes `shown`.
template <typename Alloc, typename Fill>
LoadResult load_block_with(int64_t length, const char* shown, Alloc alloc, Fill fill) {
  if (hglb != 0) {
    GlobalUnlock(hglb);
    GlobalFree(hglb);
    hglb = 0;
    empty_record();
  }
  if (length < 0 || length > int64_t(0xFFFFFFFFu)) {
    // A length that a block cannot hold (or a failed seek): refused as if no block could be
    // had, rather than loaded with a wrapped size.
    empty_record();
    return LoadResult::no_memory;
  }
  FileSize = uint32_t(length);
  hglb = alloc(FileSize);
  Buffer = static_cast<uint8_t*>(GlobalLock(hglb));
  if (Buffer == nullptr) {
    empty_record();
    return LoadResult::no_memory;
  }
  if (!fill(Buffer, FileSize)) {
    // The block would hold bytes the file never supplied, so nothing of it is validated.
    empty_record();
    return LoadResult::not_read;
  }
  if (tstZo() != 1) {
    empty_record();
    return LoadResult::invalid;
  }
  if (shown != nullptr) format_cut(nameoffile, "%s", shown);
  return LoadResult::loaded;
}

// The loading core with a block of the heap.
template <typename Fill>
LoadResult load_block(int64_t length, const char* shown, Fill fill) {
  return load_block_with(
      length, shown, [](DWORD n) { return GlobalAlloc(GMEM_FIXED, n); }, fill);
}

// Reads the open file `fh` whole through the loading core. `opened` is the name the file
// was opened by, `shown` the name for the record and the validation message. The failure's
// box comes after the record is emptied, so a repaint behind the box finds no half-loaded
// picture. `cursor_before_box`: put the previous cursor back before a box rather than after.
int load_opened_file(HFILE fh, const char* opened, const char* shown, int cursor_before_box) {
  HCURSOR hCursor = SetCursor(LoadCursor(0, IDC_WAIT));

  LONG length = _llseek(fh, 0, 2);
  _llseek(fh, 0, 0);
  LoadResult result = load_block(length, shown, [fh](uint8_t* block, uint32_t size) {
    return _hread(fh, block, LONG(size)) == LONG(size);
  });

  if (cursor_before_box) SetCursor(hCursor);
  switch (result) {
    case LoadResult::loaded: break;
    case LoadResult::no_memory: error_box(no_memory_text, 1); break;
    case LoadResult::not_read: error_box_named(no_exist_f, opened, 0); break;
    case LoadResult::invalid: error_box_named(format_error_f, shown, 1); break;
  }
  if (!cursor_before_box) SetCursor(hCursor);
  _lclose(fh);
  return result == LoadResult::loaded ? 1 : 0;
}

// The file the dialog gave (Filepath_, with its title in File_), opened and loaded.
void open_chosen_file() {
  HFILE fh = _lopen(Filepath_, OF_READ);
  if (fh == HFILE_ERROR) error_box_named(no_exist_f, Filepath_, 0);
  else load_opened_file(fh, Filepath_, File_, 0);
}

// The caption names the picture now loaded, or none.
void title_after_open() {
  if (FileSize > 0 && Buffer != nullptr) Win_Title(hWnd, nameoffile);
  else Win_Title(hWnd, nullptr);
}

}  // namespace

LoadResult load_bytes(const uint8_t* bytes, uint64_t size, const char* shown) {
  return load_block(size > uint64_t(INT64_MAX) ? -1 : int64_t(size), shown,
                    [bytes](uint8_t* block, uint32_t n) {
                      if (n != 0) std::memcpy(block, bytes, n);
                      return true;
                    });
}

LoadResult load_file(int fd, uint64_t size, const char* shown) {
  return load_block_with(
      size > uint64_t(INT64_MAX) ? -1 : int64_t(size), shown,
      [fd](DWORD n) { return kernel::read_file_block(fd, n); },
      [](uint8_t*, uint32_t) { return true; });  // the block holds the file's bytes already
}

void Win_Title(HWND hwnd, const char* f) {
  if (f == nullptr) format_cut(win_title, "%s", "RoRezivi");
  else format_cut(win_title, "RoRezivi - %s", f);
  SetWindowText(hwnd, win_title);
}

int open_cmd_line_file() {
  HFILE fh = _lopen(cmd_line, OF_READ);
  if (fh == HFILE_ERROR) {
    error_box_named(no_exist_f, cmd_line, 0);
    return 0;
  }
  if (load_opened_file(fh, cmd_line, cmd_line, 1) == 0) return 0;
  Win_Title(hWnd, nameoffile);
  return 1;
}

void refuse_cmd_line_name(const char* name, size_t length) {
  // Shown whole up to the longest path the system allows; no file can have a longer one.
  char         whole[4097];
  const size_t shown = length < sizeof whole ? length : sizeof whole - 1;
  std::memcpy(whole, name, shown);
  whole[shown] = 0;
  error_box_named(no_exist_f, whole, 0);
}

void openzo() {
  File_[0] = 0;
  OPENFILENAME ofn;
  std::memset(&ofn, 0, sizeof ofn);
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hWnd;
  ofn.lpstrFilter = szFilter;
  ofn.nFilterIndex = nFilInd;
  ofn.lpstrFile = Filepath_;
  ofn.nMaxFile = sizeof Filepath_;
  ofn.lpstrFileTitle = File_;
  ofn.nMaxFileTitle = sizeof File_;
  ofn.lpstrInitialDir = nullptr;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

  if (GetOpenFileName(&ofn) != 1) {
    DWORD code = CommDlgExtendedError();
    if (code != 0) {
      format_cut(message_text, "%s%lX", Errstr, static_cast<unsigned long>(code));
      error_box(message_text, 1);
      // The previous picture stays whole while the box is up; only now is it dropped.
      empty_record();
    }
  } else {
    nFilInd = ofn.nFilterIndex;
    open_chosen_file();
  }
  title_after_open();
}

void dropzo(HDROP hdrop) {
  // The first file counts; a picture is shown one at a time. A path that does not fit the
  // dialog's buffer is refused as the dialog refuses it, rather than cut to another name.
  UINT length = DragQueryFile(hdrop, 0, nullptr, 0);
  if (length + 1 > sizeof Filepath_) {
    DragFinish(hdrop);
    format_cut(message_text, "%s%lX", Errstr, static_cast<unsigned long>(FNERR_BUFFERTOOSMALL));
    error_box(message_text, 1);
    empty_record();
  } else {
    DragQueryFile(hdrop, 0, Filepath_, sizeof Filepath_);
    DragFinish(hdrop);
    const char* slash = std::strrchr(Filepath_, '/');
    format_cut(File_, "%s", slash ? slash + 1 : Filepath_);
    open_chosen_file();
  }
  title_after_open();
}
