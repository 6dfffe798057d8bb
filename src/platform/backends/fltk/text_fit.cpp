// Texts on the screen: converted to UTF-8, broken into lines and cut to a width.
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/backends/fltk/desktop_ui.h"
#include "platform/codepage.h"

namespace win::desktop {

std::string screen_text(const std::string& cp1251) { return cp::cp1251_to_utf8(cp1251); }

namespace {

// Where the UTF-8 character after the one at i starts.
size_t next_char(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

size_t previous_char(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

double text_width(const std::string& s, size_t from, size_t to) {
  return to > from ? fl_width(s.data() + from, int(to - from)) : 0.0;
}

void wrap_paragraph(const std::string& p, int width, std::string& out) {
  size_t start = 0;
  for (;;) {
    if (text_width(p, start, p.size()) <= width) {
      out.append(p, start, p.size() - start);
      return;
    }
    // The longest run of characters from start that fits, at least one character.
    size_t end = next_char(p, start);
    for (size_t n = next_char(p, end); end < p.size() && text_width(p, start, n) <= width;
         n = next_char(p, n))
      end = n;
    // A break between words when the run holds one: the blanks there are dropped.
    size_t blank = p.rfind(' ', end);
    size_t line_end = end, next = end;
    if (blank != std::string::npos && blank > start && p.find_first_not_of(' ', start) < blank) {
      line_end = blank;
      next = blank;
    } else if (size_t mark = p.find_last_of("/\\-", end - 1);
               end < p.size() && mark != std::string::npos && mark > start && mark + 1 < end) {
      // Inside a long word, after a path's slash or a hyphen where there is one.
      line_end = next = mark + 1;
    }
    while (line_end > start && p[line_end - 1] == ' ') --line_end;
    while (next < p.size() && p[next] == ' ') ++next;
    out.append(p, start, line_end - start);
    if (next >= p.size()) return;
    out += '\n';
    start = next;
  }
}

}  // namespace

std::string wrap_text(const std::string& utf8, int width) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = utf8.find('\n', start);
    wrap_paragraph(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start),
                   std::max(1, width), out);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

std::string fit_text(const std::string& utf8, int width, Cut cut) {
  static const std::string ellipsis = "\u2026";
  if (fl_width(utf8.c_str()) <= width) return utf8;
  double room = width - fl_width(ellipsis.c_str());
  size_t head = 0, tail = utf8.size();  // kept: [0, head) and [tail, size)
  auto fits = [&](size_t h, size_t t) {
    return text_width(utf8, 0, h) + text_width(utf8, t, utf8.size()) <= room;
  };
  for (;;) {
    size_t h = next_char(utf8, head), t = previous_char(utf8, tail);
    bool can_head = cut != Cut::start && h <= tail && fits(h, tail);
    bool can_tail = cut != Cut::end && t >= head && fits(head, t);
    if (!can_head && !can_tail) break;
    // In the middle cut both ends grow in turn, the shorter one first.
    bool head_first =
        cut == Cut::end ||
        (cut == Cut::middle && text_width(utf8, 0, head) <= text_width(utf8, tail, utf8.size()));
    if (can_head && (head_first || !can_tail)) head = h;
    else tail = t;
  }
  return utf8.substr(0, head) + ellipsis + utf8.substr(tail);
}

}  // namespace win::desktop
