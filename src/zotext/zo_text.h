// The text form of a ZO picture: one line per header item and per command, that a person
// can read, edit and turn back into the same bytes.
//
//   format new            # or: format old (no names)
//   height 479            # 199, 349 or 479; also cga, ega, vga
//   charset 0             # 0, 1 or 2; 0 when left out
//   program "RZDEMO"      # new format: at most 9 bytes, as the viewer shows them (cp1251)
//   name "Дом"            # new format: at most 63 bytes in the DOS code page (cp866)
//   colour 4              # 0..15 (also: color)
//   move 100 200          # x 0..32000, y 0..24000
//   draw 300 400          # x 0..31999; "draw 300 -400" keeps a negative second word
//   char 500 600 65 'A'   # code 32..255 and/or the character in the DOS code page
//
// A # outside quotes begins a comment; blank lines and any spaces are allowed. Names may be
// quoted (with the escapes \\ \" \' and \xHH for any byte) or written plainly to the end of
// the line.
#pragma once
#include "zotext/zo_text_build.h"  // text to bytes
#include "zotext/zo_text_dump.h"   // bytes to text
