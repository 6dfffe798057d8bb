// The desktop icons drawn by hand for the smallest sizes, read from their readable source
// (hand_icons.inc) and checked while compiling: both icons drawn at both sizes, once each;
// every icon square, each row as long as the icon is wide, every character a colour of the
// legend.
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

consteval bool same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The icons of the theme that must be drawn by hand: a shrunk drawing blurs at these sizes.
constexpr const char* kHandKinds[] = {"apps", "mimetypes"};
constexpr int kHandSizes[] = {16, 24};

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
  for (const char* kind : kHandKinds)
    for (int size : kHandSizes) {
      int drawn = 0;
      for (const HandIcon& icon : hand_icons) drawn += same(icon.kind, kind) && icon.size == size;
      if (drawn == 0) throw "hand icon: an icon of the theme at 16 or 24 pixels is not drawn";
      if (drawn > 1) throw "hand icon: an icon drawn twice";
    }
  for (const HandIcon& icon : hand_icons) {
    bool known = false;
    for (const char* kind : kHandKinds) known = known || same(icon.kind, kind);
    if (!known) throw "hand icon: a folder other than apps or mimetypes";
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
