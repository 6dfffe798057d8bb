// The label type of every menu and control (check column, greyed items, shortcut column)
// and the dialog font with its dialog units.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/backends/fltk/desktop_ui.h"

namespace win::desktop {

namespace {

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

}  // namespace win::desktop
