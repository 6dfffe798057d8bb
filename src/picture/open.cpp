// The two openers and the loading core they share. Every text that comes from outside
// (a file name) is only ever an argument of a fixed format, and every copy into the
// program's fixed buffers is bounded: a longer name is cut, never overruns.
#include "picture/open.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "picture/picture.h"
#include "platform/bounded.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel.h"
#include "platform/path_split.h"
#include "platform/user/commdlg.h"
#include "platform/user/user.h"
#include "shell/radez.h"

// Room for any path the system opens, so that a dropped file (and --open) takes any name
// it allows.
char     Filepath_[4096] = "";
char     File_[256] = "";
uint32_t nFilInd = 1;
char     shown_path[4096] = "";
int      shown_opened = 0;

void reset_openers() {
  std::memset(Filepath_, 0, sizeof Filepath_);
  std::memset(File_, 0, sizeof File_);
  nFilInd = 1;
  std::memset(shown_path, 0, sizeof shown_path);
  shown_opened = 0;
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
  format_cut(message_text, catalogue::text_cp1251(format), name);
  error_box(message_text, beep);
}

void empty_record() {
  FileSize = 0;
  Buffer = nullptr;
}

// The loading core, first step: the previous picture is discarded and the record's size
// becomes `length`. False, with the record empty, when a block cannot hold that length (or
// the seek that gave it failed): refused as if no block could be had, rather than loaded
// with a wrapped size.
bool begin_load(int64_t length) {
  if (hglb != 0) {
    GlobalUnlock(hglb);
    GlobalFree(hglb);
    hglb = 0;
    empty_record();
  }
  if (length < 0 || length > int64_t(0xFFFFFFFFu)) {
    empty_record();
    return false;
  }
  FileSize = uint32_t(length);
  return true;
}

// The block `block` (of FileSize bytes) becomes the picture's, locked. Null, with the
// record empty, when no block could be had.
uint8_t* take_block(HGLOBAL block) {
  hglb = block;
  Buffer = static_cast<uint8_t*>(GlobalLock(hglb));
  if (Buffer == nullptr) empty_record();
  return Buffer;
}

// The load stops: the block would hold bytes the file never supplied, so nothing of it is
// validated, and the record is emptied.
LoadResult cut_short() {
  empty_record();
  return LoadResult::not_read;
}

// The loading core, last step: the bytes in the block are validated. A failure empties the
// record; on success the record's name becomes `shown` (when given).
LoadResult end_load(const char* shown) {
  if (tstZo() != 1) {
    empty_record();
    return LoadResult::invalid;
  }
  if (shown != nullptr) format_cut(nameoffile, "%s", shown);
  return LoadResult::loaded;
}

// A size in memory as a length for begin_load; one beyond any block when it is too large.
int64_t length_of(uint64_t size) { return size > uint64_t(INT64_MAX) ? -1 : int64_t(size); }

// The open file `fh` read whole into a block of the heap through the loading core.
LoadResult read_opened(HFILE fh, const char* shown) {
  LONG length = _llseek(fh, 0, 2);
  _llseek(fh, 0, 0);
  if (!begin_load(length)) return LoadResult::no_memory;
  uint8_t* block = take_block(GlobalAlloc(GMEM_FIXED, FileSize));
  if (block == nullptr) return LoadResult::no_memory;
  if (_hread(fh, block, LONG(FileSize)) != LONG(FileSize)) return cut_short();
  return end_load(shown);
}

// Reads the open file `fh` whole through the loading core. `opened` is the name the file
// was opened by, `shown` the name for the record and the validation message. The failure's
// box comes after the record is emptied, so a repaint behind the box finds no half-loaded
// picture. `cursor_before_box`: put the previous cursor back before a box rather than after.
int load_opened_file(HFILE fh, const char* opened, const char* shown, int cursor_before_box) {
  HCURSOR hCursor = SetCursor(LoadCursor(0, IDC_WAIT));

  LoadResult result = read_opened(fh, shown);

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

// Where the folder's next and previous pictures are counted from, and the file to follow.
void note_shown(const char* path, HFILE fh) {
  format_cut(shown_path, "%s", path);
  shown_opened = fh != HFILE_ERROR ? 1 : 0;
}

// The file the dialog gave (Filepath_, with its title in File_), opened and loaded.
void open_chosen_file() {
  HFILE fh = _lopen(Filepath_, OF_READ);
  note_shown(Filepath_, fh);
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
  if (!begin_load(length_of(size))) return LoadResult::no_memory;
  uint8_t* block = take_block(GlobalAlloc(GMEM_FIXED, FileSize));
  if (block == nullptr) return LoadResult::no_memory;
  if (FileSize != 0) std::memcpy(block, bytes, FileSize);
  return end_load(shown);
}

LoadResult load_file(int fd, uint64_t size, const char* shown) {
  if (!begin_load(length_of(size))) return LoadResult::no_memory;
  // The block comes with the file's bytes in it already.
  if (take_block(kernel::read_file_block(fd, FileSize)) == nullptr) return LoadResult::no_memory;
  return end_load(shown);
}

void Win_Title(HWND hwnd, const char* f) {
  if (f == nullptr) format_cut(win_title, "%s", "RoRezivi");
  else format_cut(win_title, "RoRezivi - %s", f);
  SetWindowText(hwnd, win_title);
}

int open_cmd_line_file() {
  HFILE fh = _lopen(cmd_line, OF_READ);
  note_shown(cmd_line, fh);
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

namespace {

// A path that does not fit the dialog's buffer, refused as the dialog refuses it rather than
// cut to another name.
void refuse_long_path() {
  format_cut(message_text, "%s%lX", Errstr, static_cast<unsigned long>(FNERR_BUFFERTOOSMALL));
  error_box(message_text, 1);
  empty_record();
}

// Filepath_ holds the path: its title goes to File_, and the file is opened.
void open_filepath() {
  format_cut(File_, "%s", Filepath_ + path_split::folder_length(Filepath_));
  open_chosen_file();
}

}  // namespace

void dropzo(HDROP hdrop) {
  // The first file counts; a picture is shown one at a time.
  UINT length = DragQueryFile(hdrop, 0, nullptr, 0);
  if (length + 1 > sizeof Filepath_) {
    DragFinish(hdrop);
    refuse_long_path();
  } else {
    DragQueryFile(hdrop, 0, Filepath_, sizeof Filepath_);
    DragFinish(hdrop);
    open_filepath();
  }
  title_after_open();
}

void open_named(const char* path) {
  if (std::strlen(path) + 1 > sizeof Filepath_) {
    refuse_long_path();
  } else {
    format_cut(Filepath_, "%s", path);
    open_filepath();
  }
  title_after_open();
}
