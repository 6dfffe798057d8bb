// The one loaded picture: its bytes in a global memory block and the summary that
// validation fills in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

extern uint32_t FileSize;         // 0: no picture loaded
extern HGLOBAL  hglb;             // the block that holds the file's bytes
extern uint8_t* Buffer;           // first byte of the file in its block; null: none
extern uint8_t* Buffer_firstcmd;  // first byte of the command stream
extern uint32_t f_firstcmd;       // bytes from Buffer_firstcmd to the end of the file
extern int16_t  f_ymax;           // 199, 349 or 479
extern int16_t  f_format;         // -1 old format, 0 new
extern int16_t  f_nsym;           // the character-set byte, 0..2
extern char     f_program[22];    // creating program, bytes as in the file
extern char     f_name_r[70];     // picture name, converted to code page 1251
extern int32_t  f_numcom;         // commands of all four kinds
extern int16_t  f_num_color;      // different colour indexes selected, 0..16
extern char     nameoffile[80];   // name under which the file was opened

// Frees the picture's block and puts the record and the fault back to their start values.
void reset_picture();

// Checks FileSize bytes at Buffer against the format and fills the summary.
int tstZo();  // 1: valid, 0: not

// Why and where the last tstZo failed, beside the record; validation writes these as it
// goes and nothing else reads them to decide anything.
enum class ZoFault {
  none,
  no_buffer,          // no block, or the file is shorter than 4 bytes
  header_cut,         // the file ends inside the header
  bad_height,         // height code not 199, 349 or 479
  bad_charset,        // character-set byte not 0, 1 or 2
  program_name_long,  // no zero among the first 10 bytes of the program name
  program_name_cut,   // the file ends inside the program name
  picture_name_long,  // no zero among the first 64 bytes of the picture name
  picture_name_cut,   // the file ends inside the picture name
  odd_byte,           // a single byte left where a command would begin
  first_word_zero,
  bad_colour,      // first word 32017..32767
  first_word_low,  // first word below -32001
  pair_cut,        // the file ends inside a coordinate pair
  second_word_zero,
  second_word_range,  // second word above 24001 or below -24001
  code_cut,           // the file ends before a character's code byte
  code_low,           // a code byte below 32
};
// How many kinds of ZoFault there are, none among them: a table kept in the order of ZoFault
// has this many rows. A fault added at the end takes code_low's place here.
constexpr size_t kZoFaultKinds = size_t(ZoFault::code_low) + 1;

extern ZoFault  zo_fault;
extern uint32_t zo_fault_offset;   // byte offset in the file of what was wrong
extern uint32_t zo_fault_command;  // offset of the command it belongs to (stream faults)
extern int32_t  zo_fault_value;    // the offending value; for no_buffer the length, -1: no block
// A one-line English description of the last fault, with its offsets.
const char* zo_fault_text();
