// The loaded picture record and tstZo, the one pass that checks a file's bytes against the
// format and fills the summary. The same pass notes why and where it stopped.
#include "picture/picture.h"

#include <cstdio>
#include <cstring>

#include "platform/bounded.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/command_scan.h"
#include "platform/kernel.h"

uint32_t FileSize = 0;
HGLOBAL  hglb = 0;
uint8_t* Buffer = nullptr;
uint8_t* Buffer_firstcmd = nullptr;
uint32_t f_firstcmd = 0;
int16_t  f_ymax = 0;
int16_t  f_format = 0;
int16_t  f_nsym = 0;
char     f_program[22] = {};
char     f_name_r[70] = {};
int32_t  f_numcom = 0;
int16_t  f_num_color = 0;
char     nameoffile[80] = {};

ZoFault  zo_fault = ZoFault::none;
uint32_t zo_fault_offset = 0;
uint32_t zo_fault_command = 0;
int32_t  zo_fault_value = 0;

void reset_picture() {
  if (hglb != 0) {
    GlobalUnlock(hglb);
    GlobalFree(hglb);
  }
  FileSize = 0;
  hglb = 0;
  Buffer = nullptr;
  Buffer_firstcmd = nullptr;
  f_firstcmd = 0;
  f_ymax = 0;
  f_format = 0;
  f_nsym = 0;
  std::memset(f_program, 0, sizeof f_program);
  std::memset(f_name_r, 0, sizeof f_name_r);
  f_numcom = 0;
  f_num_color = 0;
  std::memset(nameoffile, 0, sizeof nameoffile);
  zo_fault = ZoFault::none;
  zo_fault_offset = 0;
  zo_fault_command = 0;
  zo_fault_value = 0;
}

namespace {

// One flag per colour index that a colour command of the file selects.
char color_table[16];

// The cursor of the pass and the count of bytes that remain behind it.
uint8_t* cursor;
uint32_t remaining;

// A word of the file: two bytes, low byte first, read as a signed 16-bit value.
int16_t read_word() {
  uint16_t w = uint16_t(cursor[0] | (cursor[1] << 8));
  cursor += 2;
  remaining -= 2;
  return low16(w);
}

uint8_t read_byte() {
  remaining -= 1;
  return *cursor++;
}

uint32_t here() { return uint32_t(cursor - Buffer); }

// Notes the fault and gives tstZo's result for it.
int fault(ZoFault kind, uint32_t offset, int32_t value = 0) {
  zo_fault = kind;
  zo_fault_offset = offset;
  zo_fault_value = value;
  return 0;
}

// A name of the new format: bytes stored until a zero, failing when the store reaches
// `limit` bytes or the file ends first.
int read_name(char* store, int limit, ZoFault cut, ZoFault too_long) {
  uint32_t start = here();
  int      stored = 0;
  do {
    if (remaining == 0) return fault(cut, here(), stored);
    store[stored++] = char(read_byte());
    if (stored == limit) return fault(too_long, start, stored);
  } while (store[stored - 1] != 0);
  return 1;
}

int32_t magnitude(int16_t w) { return w < 0 ? -int32_t(w) : int32_t(w); }

int16_t word_at(const uint8_t* p) { return low16(p[0] | (p[1] << 8)); }

// The command stream from p, `left` bytes to the end of the file. The pass keeps its cursor,
// its count and the colours it has seen in locals and writes the record's fields once, when
// it ends: the count of whole commands before the end or the fault, the offset of the last
// command begun, and on success the number of colours. Stretches that the vector scan finds
// free of faults are passed over whole; every command it leaves is walked here, the last one
// and any faulty one among them, so the fault found is the walk's. After a short stretch
// (near the end, or none where the system has no vector scan) the next few commands are
// walked first.
int check_commands(const uint8_t* p, uint32_t left) {
  const uint8_t* const end = p + left;
  const uint8_t*       command = nullptr;
  int32_t              count = 0;
  unsigned             colours = 0;  // bit i: colour index i was selected
  ZoFault              kind = ZoFault::none;
  const uint8_t*       at = nullptr;
  int32_t              value = 0;
  int                  walk_first = 0;  // commands to walk before the next scan

  while (p < end) {
    if (walk_first > 0) {
      --walk_first;
    } else {
      const command_scan::Stretch s = command_scan::clean_stretch(p, size_t(end - p));
      p += s.bytes;
      count += s.commands;
      colours |= s.colours;
      if (s.bytes < 32) walk_first = 8;
    }
    command = p;
    if (end - p < 2) {
      kind = ZoFault::odd_byte, at = p, value = *p;
      break;
    }
    const int16_t w = word_at(p);
    p += 2;
    if (w >= 32001) {
      const int index = w - 32001;
      if (index > 15) {
        kind = ZoFault::bad_colour, at = command, value = w;
        break;
      }
      colours |= 1u << index;
    } else {
      if (w == 0) {
        kind = ZoFault::first_word_zero, at = command;
        break;
      }
      if (end - p < 2) {
        kind = ZoFault::pair_cut, at = p;
        break;
      }
      const int16_t v = word_at(p);
      p += 2;
      if (v == 0) {
        kind = ZoFault::second_word_zero, at = command + 2;
        break;
      }
      if (magnitude(w) - 1 > 32000) {
        kind = ZoFault::first_word_low, at = command, value = w;
        break;
      }
      if (magnitude(v) - 1 > 24000) {
        kind = ZoFault::second_word_range, at = command + 2, value = v;
        break;
      }
      if (w < 0 && v < 0) {
        if (p == end) {
          kind = ZoFault::code_cut, at = p;
          break;
        }
        const uint8_t code = *p++;
        if (code < 32) {
          kind = ZoFault::code_low, at = command + 4, value = code;
          break;
        }
      }
    }
    ++count;
  }

  f_numcom = count;
  if (command) zo_fault_command = uint32_t(command - Buffer);
  int selected = 0;
  for (int i = 0; i < 16; ++i) {
    color_table[i] = char((colours >> i) & 1);
    selected += color_table[i];
  }
  if (kind != ZoFault::none) return fault(kind, uint32_t(at - Buffer), value);
  f_num_color = int16_t(selected);
  return 1;
}

}  // namespace

int tstZo() {
  zo_fault = ZoFault::none;
  zo_fault_offset = 0;
  zo_fault_command = 0;
  zo_fault_value = 0;

  if (Buffer == nullptr || FileSize < 4) {
    int32_t length = Buffer == nullptr ? -1 : int32_t(FileSize);
    FileSize = 0;
    return fault(ZoFault::no_buffer, 0, length);
  }

  f_num_color = 0;
  f_numcom = 0;
  std::memset(color_table, 0, sizeof color_table);
  cursor = Buffer;
  remaining = FileSize;

  int16_t  height = read_word();
  uint32_t height_at = 0;
  if (height == 0) {
    f_format = 0;
    height_at = here();
    height = read_word();  // a file of 4 bytes or more always holds it
  } else {
    f_format = -1;
  }
  if (height != 199 && height != 349 && height != 479)
    return fault(ZoFault::bad_height, height_at, height);
  f_ymax = height;

  if (remaining == 0) return fault(ZoFault::header_cut, here());
  uint32_t charset_at = here();
  uint8_t  charset = read_byte();
  if (charset > 2) return fault(ZoFault::bad_charset, charset_at, charset);
  f_nsym = charset;

  if (f_format == 0) {
    char name_work[80];
    if (!read_name(f_program, 11, ZoFault::program_name_cut, ZoFault::program_name_long)) return 0;
    if (!read_name(name_work, 65, ZoFault::picture_name_cut, ZoFault::picture_name_long)) return 0;
    OemToAnsi(name_work, f_name_r);
  } else {
    // Bounded: a translation may be longer than these.
    format_cut(f_program, "%s", catalogue::text_cp1251(CP1251("VOTM(старый формат)")));
    if (f_ymax == 199) format_cut(f_name_r, "%s", catalogue::text_cp1251(CP1251("Экран CGA")));
    else if (f_ymax == 349) format_cut(f_name_r, "%s", catalogue::text_cp1251(CP1251("Экран EGA")));
    else format_cut(f_name_r, "%s", catalogue::text_cp1251(CP1251("Экран VGA")));
  }

  Buffer_firstcmd = cursor;
  f_firstcmd = remaining;

  return check_commands(cursor, remaining);
}

namespace {

// What each fault says; {at}, {cmd} and {value} stand for zo_fault_offset,
// zo_fault_command and zo_fault_value. In the order of ZoFault.
const char* const fault_texts[] = {
    "no fault",
    "the file is {value} bytes long, shorter than the smallest header (4 bytes)",
    "the file ends at offset {at} inside the header, before the character-set byte",
    "the screen height code at offset {at} is {value}, not 199, 349 or 479",
    "the character-set byte at offset {at} is {value}, not 0, 1 or 2",
    "the program name at offset {at} has no zero byte among its first 10 bytes",
    "the file ends at offset {at} inside the program name",
    "the picture name at offset {at} has no zero byte among its first 64 bytes",
    "the file ends at offset {at} inside the picture name",
    "a single byte is left at offset {at} where a command would begin",
    "the first word of the command at offset {cmd} is 0",
    "the colour command at offset {cmd} is {value}, a colour index above 15",
    "the first word of the command at offset {cmd} is {value}, below -32001",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text on two lines
    "the file ends inside the coordinate pair of the command at offset {cmd}: "
    "its second word at offset {at} is cut off",
    "the second word of the command at offset {cmd} is 0",
    "the second word of the command at offset {cmd} is {value}, outside -24001..24001",
    "the file ends at offset {at} before the code byte of the character command at "
    "offset {cmd}",
    "the code byte at offset {at} of the character command at offset {cmd} is {value}, "
    "below 32",
};
static_assert(sizeof fault_texts / sizeof fault_texts[0] == kZoFaultKinds, "one text per fault");
// no_buffer without a block: there is no length to tell.
const char no_block_text[] = "no file bytes in memory";

}  // namespace

const char* zo_fault_text() {
  static char text[200];
  const char* from = catalogue::text(fault_texts[size_t(zo_fault)]);
  if (zo_fault == ZoFault::no_buffer && zo_fault_value < 0) from = catalogue::text(no_block_text);
  text[0] = 0;
  for (const char* p = from; *p;) {
    if (std::strncmp(p, "{at}", 4) == 0) {
      append_cut(text, "%u", unsigned(zo_fault_offset));
      p += 4;
    } else if (std::strncmp(p, "{cmd}", 5) == 0) {
      append_cut(text, "%u", unsigned(zo_fault_command));
      p += 5;
    } else if (std::strncmp(p, "{value}", 7) == 0) {
      append_cut(text, "%ld", long(zo_fault_value));
      p += 7;
    } else {
      append_cut(text, "%c", *p);
      ++p;
    }
  }
  return text;
}
