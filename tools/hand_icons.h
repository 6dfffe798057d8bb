// The desktop icons drawn by hand for the smallest sizes, read from their readable source
// (hand_icons.inc) and checked while compiling: every icon square, of a size drawn by hand,
// each row as long as the icon is wide, every character a colour of the legend.
#pragma once

#include <cstdint>

namespace hand {

constexpr int kMaxSize = 24;

// One character of the drawing and the colour it stands for; alpha 0 is transparent.
struct HandColour {
  char key;
  uint8_t r, g, b, a;
};

// An icon of the theme: its folder (apps or mimetypes), its size, its rows top to bottom.
struct HandIcon {
  const char* kind;
  int size;
  const char* rows[kMaxSize];
};

#include "hand_icons.inc"

consteval int length(const char* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

consteval bool in_legend(char c) {
  for (const HandColour& colour : hand_palette)
    if (colour.key == c) return true;
  return false;
}

// Throws (a compile error where it is called in a constant) at the first fault.
consteval bool check_icons() {
  for (const HandIcon& icon : hand_icons) {
    if (icon.size != 16 && icon.size != 24)
      throw "hand icon: only 16 and 24 pixels are drawn by hand";
    for (int y = 0; y < kMaxSize; ++y) {
      if (y >= icon.size) {
        if (icon.rows[y]) throw "hand icon: more rows than its size";
        continue;
      }
      if (!icon.rows[y]) throw "hand icon: fewer rows than its size";
      if (length(icon.rows[y]) != icon.size)
        throw "hand icon: a row not as long as the icon is wide";
      for (int x = 0; x < icon.size; ++x)
        if (!in_legend(icon.rows[y][x])) throw "hand icon: a character not in the legend";
    }
  }
  for (int i = 0; i < int(sizeof hand_palette / sizeof hand_palette[0]); ++i)
    for (int j = 0; j < i; ++j)
      if (hand_palette[i].key == hand_palette[j].key) throw "hand icon: a key twice in the legend";
  return true;
}
static_assert(check_icons());

// The colour of a key of the legend (checked above to be there).
constexpr const HandColour& colour_of(char c) {
  for (const HandColour& colour : hand_palette)
    if (colour.key == c) return colour;
  return hand_palette[0];
}

}  // namespace hand
