// Bounded formatting into the program's fixed text buffers: a text longer than its buffer
// is cut at the buffer's end and still zero-terminated, never written past it.
#pragma once
#include <cstddef>
#include <cstdio>

template <size_t N, typename... Args>
void format_cut(char (&dst)[N], const char* format, Args... args) {
  if (std::snprintf(dst, N, format, args...) < 0) dst[0] = 0;
}

// Appends at the end of the text already in dst, cut the same way.
template <size_t N, typename... Args>
void append_cut(char (&dst)[N], const char* format, Args... args) {
  size_t used = 0;
  while (used < N && dst[used] != 0) ++used;
  if (used + 1 >= N) return;
  if (std::snprintf(dst + used, N - used, format, args...) < 0) dst[used] = 0;
}
