// Opening picture files: from the open dialog (or dropped on the window, which counts as
// chosen in it) and from the command line. Both read the
// whole file into one fixed global block, validate it and set the main window's caption.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "platform/user/shellapi.h"

extern char              Filepath_[4096];   // full path of the last file chosen in the dialog
extern char              File_[256];        // its title, the name without directory
extern uint32_t          nFilInd;           // filter the dialog shows first, 1-based
extern char              shown_path[4096];  // the name the openers last opened a file by
extern int               shown_opened;      // 1: that file could be opened for reading
extern const char        szFilter[];      // pairs of display text and pattern, then an empty string
extern const char        Errstr[];        // start of the text of a dialog error
extern const char* const no_exist_f;      // the file cannot be opened; %s the name
extern const char* const format_error_f;  // the file fails validation; %s the name

// How a load ended. Whatever fails leaves no picture loaded.
enum class LoadResult { loaded, no_memory, not_read, invalid };

// Loads `size` bytes already in memory as the openers load a file, without their boxes:
// the previous picture is discarded, the bytes are copied into a block of their size and
// validated. On success the record's name becomes `shown` (when given).
LoadResult load_bytes(const uint8_t* bytes, uint64_t size, const char* shown);
// The same for the open regular file `fd` of `size` bytes, read straight into its block
// rather than through a copy; no_memory also when the file cannot be read whole.
LoadResult load_file(int fd, uint64_t size, const char* shown);

void reset_openers();  // the dialog's names and filter back to their start values

void openzo();             // menu command Open
void dropzo(HDROP hdrop);  // a file dropped on the window: opened as if chosen in the dialog
// The file `path` opened as if chosen in the dialog (next and previous in a folder, a file
// read again), caption and boxes alike. A path the dialog could not hold is refused as it is.
void open_named(const char* path);
int  open_cmd_line_file();  // the file named by cmd_line; 1: loaded, 0: not
// A command-line name of `length` bytes that cmd_line cannot hold: refused as a file that
// cannot be read, with the whole name in the message.
void refuse_cmd_line_name(const char* name, size_t length);
void Win_Title(HWND hwnd, const char* f);  // f null: "RoRezivi", else "RoRezivi - f"
