// What the parts of the desktop back end share: the record, texts, the label type, the
// dialog font, icons and window placement.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/backends/fltk/desktop_ui.h"
#include "platform/codepage.h"

namespace win::desktop {

namespace {

struct RecordFile {
  std::FILE* file = nullptr;
  ~RecordFile() {
    if (file) std::fclose(file);
  }
};

RecordFile& record_file() {
  static RecordFile r;
  return r;
}

// The first byte of a popup item's label says that it has a check column, whether the
// column is marked and whether the item is greyed; no text of the program starts with a
// control character of this range.
constexpr char kItem = '\x10';
constexpr char kCheckedBit = '\x01';
constexpr char kGreyedBit = '\x02';

struct MenuParts {
  bool item = false, checked = false, greyed = false;
  std::string left, right;
};

MenuParts split_menu_label(const char* text) {
  MenuParts p;
  std::string_view s = text ? text : "";
  if (!s.empty() && (s[0] & ~(kCheckedBit | kGreyedBit)) == kItem) {
    p.item = true;
    p.checked = (s[0] & kCheckedBit) != 0;
    p.greyed = (s[0] & kGreyedBit) != 0;
    s.remove_prefix(1);
  }
  size_t tab = s.find('\t');
  p.left = std::string(s.substr(0, tab));
  if (tab != std::string_view::npos) {
    p.right = std::string(s.substr(tab + 1));
    while (!p.left.empty() && p.left.back() == ' ') p.left.pop_back();
  }
  return p;
}

int check_column(int size) { return size + 4; }
constexpr int kShortcutGap = 28;
constexpr int kRightMargin = 12;

void draw_check(int x, int y, int w, int h) {
  int s = std::min(w, h) / 2;
  int cx = x + w / 2, cy = y + h / 2;
  fl_line_style(FL_SOLID, 2);
  fl_line(cx - s / 2, cy, cx - s / 6, cy + s / 3, cx + s / 2, cy - s / 3);
  fl_line_style(0);
}

void draw_label(const Fl_Label* l, int x, int y, int w, int h, Fl_Align align) {
  fl_font(l->font, l->size);
  MenuParts p = split_menu_label(l->value);
  // Greyed items in the plain grey of the desktop, clearly apart from the others.
  fl_color(p.greyed ? fl_rgb_color(128, 128, 128) : l->color);
  if (!p.item) {
    fl_draw(p.left.c_str(), x, y, w, h, align, nullptr, 0);
    return;
  }
  int col = check_column(l->size);
  if (p.checked) draw_check(x, y, col, h);
  fl_draw(p.left.c_str(), x + col, y, std::max(0, w - col), h, FL_ALIGN_LEFT | FL_ALIGN_CLIP,
          nullptr, 0);
  if (!p.right.empty())
    fl_draw(p.right.c_str(), x, y, std::max(0, w - kRightMargin), h, FL_ALIGN_RIGHT | FL_ALIGN_CLIP,
            nullptr, 0);
}

void measure_label(const Fl_Label* l, int& w, int& h) {
  fl_font(l->font, l->size);
  MenuParts p = split_menu_label(l->value);
  int lw = 0, lh = 0;
  fl_measure(p.left.c_str(), lw, lh, 0);
  if (p.item) {
    lw += check_column(l->size);
    if (!p.right.empty()) {
      int rw = 0, rh = 0;
      fl_measure(p.right.c_str(), rw, rh, 0);
      lw += kShortcutGap + rw + 4;
    }
    lw += kRightMargin;
    lh = std::max(lh, fl_height());
  }
  w = lw;
  h = lh;
}

DialogFont& font_state() {
  static DialogFont f;
  return f;
}

}  // namespace

const Fl_Labeltype kLabel = FL_FREE_LABELTYPE;

void Record::open_from_environment() {
  const char* path = std::getenv("RZ_RECORD");
  if (!path || !*path || record_file().file) return;
  record_file().file = std::fopen(path, "a");
}

bool Record::active() { return record_file().file != nullptr; }

void Record::line(std::string_view text) {
  std::FILE* f = record_file().file;
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

std::string screen_text(const std::string& cp1251) { return cp::cp1251_to_utf8(cp1251); }

std::string name_for_program(const std::string& utf8) {
  std::string converted = cp::utf8_to_cp1251(utf8);
  return cp::cp1251_to_utf8(converted) == utf8 ? converted : utf8;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2F" and the like decoded; false for a broken escape or an encoded zero byte.
bool percent_decoded(std::string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      *out += in[i];
      continue;
    }
    int hi = i + 1 < in.size() ? hex_digit(in[i + 1]) : -1;
    int lo = i + 2 < in.size() ? hex_digit(in[i + 2]) : -1;
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    *out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// This machine's name, as some file managers write it into their file: URIs.
std::string this_host() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

std::vector<std::string> dropped_files(std::string_view text) {
  std::vector<std::string> files;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;  // comments of a uri-list
    std::string path;
    if (line.substr(0, 7) == "file://") {
      std::string_view rest = line.substr(7);
      size_t slash = rest.find('/');
      if (slash == std::string_view::npos) continue;
      std::string_view host = rest.substr(0, slash);
      if (!host.empty() && host != "localhost" && host != this_host())
        continue;  // another machine's
      if (!percent_decoded(rest.substr(slash), &path)) continue;
    } else if (line[0] == '/') {
      path = std::string(line);
    } else {
      continue;
    }
    files.push_back(name_for_program(path));
  }
  return files;
}

std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

void register_label_type() { Fl::set_labeltype(kLabel, draw_label, measure_label); }

std::string menu_label(const std::string& utf8, bool checked, bool greyed) {
  char first = char(kItem | (checked ? kCheckedBit : 0) | (greyed ? kGreyedBit : 0));
  return std::string(1, first) + utf8;
}

const DialogFont& dialog_font() { return font_state(); }

// A dialog unit is a quarter of the font's average character width across and an eighth
// of its height down. The program's texts are Russian, so the average width is taken over
// the Latin and the Cyrillic letters, rounded: the texts then fit their controls with the
// margins they were laid out with.
void measure_dialog_font() {
  DialogFont& f = font_state();
  fl_font(f.face, f.size);
  static const char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
      "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
  constexpr int count = 52 + 64;
  int w = int(std::lround(fl_width(letters)));
  f.average_width = std::max(1, (2 * w / count + 1) / 2);
  f.height = std::max(1, fl_height());
}

std::unique_ptr<Fl_RGB_Image> icon_image(const res::Icon* icon, bool clear_background) {
  if (!icon || icon->width <= 0 || icon->height <= 0) return nullptr;
  const int w = icon->width, h = icon->height, depth = clear_background ? 4 : 3;
  // On a grey dialog the background vanishes anyway; elsewhere it is left transparent.
  const std::vector<bool> background =
      clear_background ? res::icon_background(*icon) : std::vector<bool>(size_t(w) * h, false);
  // The image keeps a pointer to its pixels: it owns them.
  auto* data = new uchar[size_t(w) * size_t(h) * size_t(depth)]();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      if (background[at]) continue;  // all four bytes stay zero: transparent
      COLORREF colour = res::icon_colour(*icon, x, y);
      uchar* p = &data[at * size_t(depth)];
      p[0] = uchar(GetRValue(colour));
      p[1] = uchar(GetGValue(colour));
      p[2] = uchar(GetBValue(colour));
      if (depth == 4) p[3] = 255;
    }
  auto image = std::make_unique<Fl_RGB_Image>(data, w, h, depth);
  image->alloc_array = 1;
  return image;
}

Host& host() {
  static Host h;
  return h;
}

// Room for a frame and a caption as window managers draw them (openbox: 1 + 1 pixels across,
// 20 + 1 down), with some to spare.
constexpr int kFrameAllowanceX = 12, kFrameAllowanceY = 36;

Area usable_area(int near_x, int near_y) {
  Area a;
  Fl::screen_work_area(a.x, a.y, a.w, a.h, near_x, near_y);
  a.x += kFrameAllowanceX / 2;
  a.y += kFrameAllowanceY - kFrameAllowanceX / 2;
  a.w = std::max(1, a.w - kFrameAllowanceX);
  a.h = std::max(1, a.h - kFrameAllowanceY);
  return a;
}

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

void place(Fl_Window* w, HWND owner, int x, int y, bool centre) {
  int ox = 0, oy = 0, ow = 0, oh = 0;
  bool has_owner =
      owner && host().client_on_screen && host().client_on_screen(owner, &ox, &oy, &ow, &oh);
  Area area = usable_area(has_owner ? ox : 0, has_owner ? oy : 0);
  int sx = area.x, sy = area.y, sw = area.w, sh = area.h;
  if (!has_owner) {
    ox = sx;
    oy = sy;
    ow = sw;
    oh = sh;
    centre = true;
  }
  int px = centre ? ox + (ow - w->w()) / 2 : ox + x;
  int py = centre ? oy + (oh - w->h()) / 2 : oy + y;
  px = std::clamp(px, sx, std::max(sx, sx + sw - w->w()));
  py = std::clamp(py, sy, std::max(sy, sy + sh - w->h()));
  w->position(px, py);
}

void show_modal_frame(Fl_Window* w) {
  w->resizable(nullptr);  // a window without a resizable part gets a fixed size
  w->show();
  // The Motif window manager hints, for the window managers that read them: functions
  // move and close; decorations border, title and window menu.
  struct {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  } hints = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(w), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
}

}  // namespace win::desktop
