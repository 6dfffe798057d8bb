// Writes the bundled sample pictures into the folder named on the command line:
//   make-samples DIR
// Every picture is computed in integer arithmetic (angles from a table of sines), so the
// files come out byte for byte the same on every machine.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "zowrite.h"

namespace {

using zo::Writer;

// sin of 0..90 degrees, times 10000.
constexpr int kSine[91] = {
    0,    175,  349,  523,  698,  872,  1045, 1219, 1392, 1564, 1736, 1908, 2079, 2250, 2419, 2588,
    2756, 2924, 3090, 3256, 3420, 3584, 3746, 3907, 4067, 4226, 4384, 4540, 4695, 4848, 5000, 5150,
    5299, 5446, 5592, 5736, 5878, 6018, 6157, 6293, 6428, 6561, 6691, 6820, 6947, 7071, 7193, 7314,
    7431, 7547, 7660, 7771, 7880, 7986, 8090, 8192, 8290, 8387, 8480, 8572, 8660, 8746, 8829, 8910,
    8988, 9063, 9135, 9205, 9272, 9336, 9397, 9455, 9511, 9563, 9613, 9659, 9703, 9744, 9781, 9816,
    9848, 9877, 9903, 9925, 9945, 9962, 9976, 9986, 9994, 9998, 10000};

// sin and cos of an angle in tenths of a degree, times 10000, interpolated from the table.
int isin10(int t) {
  t %= 3600;
  if (t < 0) t += 3600;
  int sign = 1;
  if (t >= 1800) {
    sign = -1;
    t -= 1800;
  }
  if (t > 900) t = 1800 - t;
  int d = t / 10, f = t % 10;
  int v = d == 90 ? kSine[90] : kSine[d] + (kSine[d + 1] - kSine[d]) * f / 10;
  return sign * v;
}
int icos10(int t) { return isin10(t + 900); }
int isin(int deg) { return isin10(deg * 10); }
int icos(int deg) { return icos10(deg * 10); }

// The text grid of a screen: 80 columns of 8 pixels and rows of one 16-row glyph.
struct Grid {
  int height;
  int x(int col) const { return col * 400; }
  int y(int row) const {
    if (height == zo::kVga) return row * 800;
    if (height == zo::kEga) return row * 384000 / 350;
    return row * 960;
  }
};

// Characters from (col, row), spaces skipped; the text is UTF-8, written in code page 866.
void text(Writer& w, const Grid& g, int col, int row, std::string_view utf8) {
  std::string codes = zo::cp866(utf8);
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] != ' ')
      w.character(g.x(col + int(i)), g.y(row), static_cast<unsigned char>(codes[i]));
}

int columns(std::string_view utf8) { return int(zo::cp866(utf8).size()); }

void centred(Writer& w, const Grid& g, int row, std::string_view utf8) {
  text(w, g, (80 - columns(utf8)) / 2, row, utf8);
}

// A frame of box-drawing characters over the cells (c0, r0)..(c1, r1).
void frame(Writer& w, const Grid& g, int c0, int r0, int c1, int r1, bool twin) {
  const char* h = twin ? "═" : "─";
  const char* v = twin ? "║" : "│";
  text(w, g, c0, r0, twin ? "╔" : "┌");
  text(w, g, c1, r0, twin ? "╗" : "┐");
  text(w, g, c0, r1, twin ? "╚" : "└");
  text(w, g, c1, r1, twin ? "╝" : "┘");
  for (int c = c0 + 1; c < c1; ++c) {
    text(w, g, c, r0, h);
    text(w, g, c, r1, h);
  }
  for (int r = r0 + 1; r < r1; ++r) {
    text(w, g, c0, r, v);
    text(w, g, c1, r, v);
  }
}

void rectangle(Writer& w, int x0, int y0, int x1, int y1) {
  w.polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A filled rectangle: lines across, `step` units apart.
void fill(Writer& w, int x0, int y0, int x1, int y1, int step) {
  bool right = true;
  for (int y = y0; y <= y1; y += step) {
    w.move(right ? x0 : x1, y).draw(right ? x1 : x0, y);
    right = !right;
  }
}

// A circle as a polygon of `sides` sides.
void circle(Writer& w, int cx, int cy, int r, int sides) {
  w.move(cx + r, cy);
  for (int i = 1; i <= sides; ++i) {
    int t = i * 3600 / sides;
    w.draw(cx + r * icos10(t) / 10000, cy - r * isin10(t) / 10000);
  }
}

// The picture that the viewer opens first: a framed title in Russian and English, the 16
// colours, a house and a chart on a 640 x 480 screen.
Writer vga_showcase() {
  const Grid g{zo::kVga};
  Writer w = Writer::new_format(zo::kVga, 0, "RZDEMO", zo::cp866("Витрина RoRezivi"));
  w.colour(9);
  frame(w, g, 0, 0, 79, 29, true);
  w.colour(14);
  frame(w, g, 3, 1, 76, 4, false);
  w.colour(15);
  centred(w, g, 2, "RoRezivi - просмотр векторных рисунков ZO");
  w.colour(11);
  centred(w, g, 3, "RoRezivi - a viewer for ZO vector pictures");

  // The 16 colours: swatches filled line by line, each in a grey outline, numbered below.
  for (int i = 0; i < 16; ++i) {
    int x0 = g.x(8) + i * 1600 + 100, x1 = x0 + 1400;
    w.colour(i);
    fill(w, x0 + 50, g.y(6) + 50, x1 - 50, g.y(8) + 700, 50);
    w.colour(7);
    rectangle(w, x0, g.y(6), x1, g.y(8) + 750);
    std::string n = std::to_string(i);
    text(w, g, 8 + i * 4 + (n.size() == 1 ? 2 : 1), 9, n);
  }
  w.colour(7);
  centred(w, g, 10, "16 цветов  -  16 colours");

  // A house in the sun.
  w.colour(10);
  text(w, g, 12, 12, "Дом / House");
  w.colour(2);
  w.move(g.x(3), 21600).draw(g.x(37), 21600);
  w.colour(6);
  rectangle(w, 3000, 15000, 10000, 21600);
  w.colour(4);
  w.polyline({{2400, 15000}, {6500, 11200}, {10600, 15000}, {2400, 15000}});
  w.colour(8);
  w.polyline({{8200, 13300}, {8200, 11800}, {9000, 11800}, {9000, 14000}});
  w.colour(12);
  rectangle(w, 4200, 17600, 5600, 21600);
  w.move(5300, 19700).draw(5350, 19700);
  w.colour(11);
  rectangle(w, 7000, 16600, 9000, 18600);
  w.move(8000, 16600).draw(8000, 18600).move(7000, 17600).draw(9000, 17600);
  w.colour(14);
  circle(w, 12600, 12400, 800, 36);
  for (int a = 0; a < 360; a += 30)
    w.move(12600 + 1100 * icos(a) / 10000, 12400 - 1100 * isin(a) / 10000)
        .draw(12600 + 1600 * icos(a) / 10000, 12400 - 1600 * isin(a) / 10000);
  w.colour(10);
  for (int x = 1600; x <= 14000; x += 400)  // grass
    w.move(x, 21600).draw(x + 150, 21200);

  // A chart: bars filled line by line, a line through their tops, labels below.
  w.colour(13);
  text(w, g, 48, 12, "Диаграмма / Chart");
  const int bx = 18400, base = 21200;
  w.colour(7);
  w.move(18000, 10200).draw(18000, base).draw(31200, base);
  for (int v = 1; v <= 4; ++v) w.move(17800, base - v * 2400).draw(18000, base - v * 2400);
  const int values[6] = {3600, 6000, 4800, 8400, 7200, 9600};
  const char* months[6] = {"Янв", "Фев", "Мар", "Апр", "Май", "Июн"};
  for (int i = 0; i < 6; ++i) {
    int x0 = bx + i * 2000, x1 = x0 + 1200;
    w.colour(9 + i);
    for (int x = x0; x <= x1; x += 50) w.move(x, base - 50).draw(x, base - values[i]);
    text(w, g, x0 / 400, 27, months[i]);
  }
  w.colour(15);
  for (int i = 0; i < 6; ++i) {
    int x = bx + i * 2000 + 600, y = base - values[i] - 600;
    if (i == 0) w.move(x, y);
    else w.draw(x, y);
  }
  for (int i = 0; i < 6; ++i) {
    int x = bx + i * 2000 + 600, y = base - values[i] - 600;
    rectangle(w, x - 100, y - 100, x + 100, y + 100);
  }
  w.colour(7);
  centred(w, g, 28, "F2 - сведения о файле   F11 - показ");
  return w;
}

// CGA, old format: a star of lines in every direction and a few words.
Writer cga_star() {
  const Grid g{zo::kCga};
  Writer w = Writer::old_format(zo::kCga, 0);
  w.colour(15);
  centred(w, g, 1, "CGA 640x200 - старый формат");
  const int cx = 16000, cy = 12500;
  for (int a = 0; a < 360; a += 5) {
    int x = cx + 9500 * icos(a) / 10000, y = cy - 9500 * isin(a) / 10000;
    w.colour(1 + (a / 5) % 15);
    // Every other line is drawn from the rim inward, so lines run both ways.
    if ((a / 5) % 2) w.move(cx, cy).draw(x, y);
    else w.move(x, y).draw(cx, cy);
  }
  w.colour(14);
  circle(w, cx, cy, 9800, 72);
  w.colour(7);
  centred(w, g, 23, "Lines in every direction");
  return w;
}

// EGA, new format: the palette, each colour named in Russian and English.
Writer ega_palette() {
  const Grid g{zo::kEga};
  Writer w = Writer::new_format(zo::kEga, 1, "PALETTE", zo::cp866("Палитра EGA"));
  const char* names[16][2] = {{"черный", "black"},          {"синий", "blue"},
                              {"зеленый", "green"},         {"бирюзовый", "cyan"},
                              {"красный", "red"},           {"лиловый", "magenta"},
                              {"коричневый", "brown"},      {"серый", "light grey"},
                              {"темно-серый", "dark grey"}, {"голубой", "light blue"},
                              {"салатовый", "light green"}, {"светло-бирюзовый", "light cyan"},
                              {"розовый", "light red"},     {"светло-лиловый", "light magenta"},
                              {"желтый", "yellow"},         {"белый", "white"}};
  w.colour(3);
  frame(w, g, 1, 0, 78, 20, false);
  w.colour(15);
  centred(w, g, 1, "Палитра из 16 цветов / 16-colour palette");
  for (int i = 0; i < 16; ++i) {
    int row = 3 + i;
    int y0 = g.y(row) + 100, y1 = g.y(row) + 900;
    w.colour(i);
    fill(w, 4000, y0, 11000, y1, 69);
    w.colour(8);
    rectangle(w, 3950, y0 - 50, 11050, y1 + 50);
    w.colour(i == 0 ? 8 : i);
    std::string n = (i < 10 ? " " : "") + std::to_string(i);
    text(w, g, 4, row, n);
    text(w, g, 30, row, names[i][0]);
    text(w, g, 50, row, names[i][1]);
  }
  return w;
}

// VGA, old format: every character code from 32 to 255 in a table, with two sentences.
Writer vga_charset() {
  const Grid g{zo::kVga};
  Writer w = Writer::old_format(zo::kVga, 2);
  w.colour(15);
  centred(w, g, 1, "Таблица знаков 866 / character codes 32..255");
  w.colour(3);
  frame(w, g, 5, 3, 74, 20, true);
  const char* hex = "0123456789ABCDEF";
  w.colour(14);
  for (int c = 0; c < 16; ++c) w.character(g.x(10 + c * 4), g.y(4), hex[c]);
  for (int r = 2; r < 16; ++r) {
    int row = 4 + r - 1;
    w.colour(14);
    w.character(g.x(7), g.y(row), hex[r]).character(g.x(8), g.y(row), 'x');
    w.colour(r < 8 ? 15 : r < 11 || r >= 14 ? 10 : 11);
    for (int c = 0; c < 16; ++c) {
      int code = r * 16 + c;
      if (code != ' ') w.character(g.x(10 + c * 4), g.y(row), code);
    }
  }
  w.colour(7);
  text(w, g, 4, 23, "The quick brown fox jumps over the lazy dog.");
  text(w, g, 4, 25, "Съешь же еще этих мягких французских булок, да выпей чаю.");
  text(w, g, 4, 27, "0123456789 +-*/=()[]{}<>!?,.:;'\"@#$%&_|~^`\\");
  return w;
}

// CGA, new format: a text-mode screen built from single and double frames, shades and blocks.
Writer cga_frames() {
  const Grid g{zo::kCga};
  Writer w = Writer::new_format(zo::kCga, 0, "FRAMES", zo::cp866("Рамки / Frames"));
  w.colour(11);
  text(w, g, 1, 0, "Файл  Правка  Вид  Справка");
  w.colour(9);
  frame(w, g, 0, 1, 79, 24, true);
  w.colour(15);
  centred(w, g, 2, "Окно в рамке - a framed window");
  // A table with single-line junctions.
  w.colour(14);
  frame(w, g, 4, 4, 40, 12, false);
  for (int c = 5; c < 40; ++c) text(w, g, c, 6, "─");
  text(w, g, 4, 6, "├");
  text(w, g, 40, 6, "┤");
  for (int r = 5; r < 12; ++r) text(w, g, 20, r, "│");
  text(w, g, 20, 4, "┬");
  text(w, g, 20, 12, "┴");
  text(w, g, 20, 6, "┼");
  w.colour(15);
  text(w, g, 7, 5, "Имя");
  text(w, g, 23, 5, "Размер / Size");
  const char* rows[5][2] = {{"house.zo", "12345"},
                            {"chart.zo", "2048"},
                            {"map.zo", "70001"},
                            {"рисунок.zo", "977"},
                            {"logo.zo", "5"}};
  w.colour(7);
  for (int i = 0; i < 5; ++i) {
    text(w, g, 6, 7 + i, rows[i][0]);
    text(w, g, 23, 7 + i, rows[i][1]);
  }
  // A dialog with buttons, in double lines, mixed junctions and a shadow of shades.
  w.colour(12);
  frame(w, g, 45, 4, 75, 13, true);
  text(w, g, 45, 6, "╟");
  text(w, g, 75, 6, "╢");
  for (int c = 46; c < 75; ++c) text(w, g, c, 6, "─");
  w.colour(15);
  text(w, g, 50, 5, "Вопрос / Question");
  text(w, g, 48, 8, "Закрыть рисунок?");
  text(w, g, 48, 9, "Close the picture?");
  w.colour(10);
  text(w, g, 49, 11, "[ Да ]");
  text(w, g, 62, 11, "[ Нет ]");
  w.colour(8);
  for (int r = 5; r <= 14; ++r) text(w, g, 76, r, "▓");
  for (int c = 46; c <= 76; ++c) text(w, g, c, 14, "▒");
  // Shades and blocks.
  w.colour(13);
  text(w, g, 6, 16, "░░░░ ▒▒▒▒ ▓▓▓▓ ████ ▄▄▄▄ ▀▀▀▀ ▌▐▌▐");
  w.colour(6);
  text(w, g, 6, 18, "╒══╤══╕ ╓──╥──╖ ╔══╦══╗");
  text(w, g, 6, 19, "╞══╪══╡ ╟──╫──╢ ╠══╬══╣");
  text(w, g, 6, 20, "╘══╧══╛ ╙──╨──╜ ╚══╩══╝");
  w.colour(7);
  // The signs at 240..254 of the built-in fonts: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■.
  for (int code = 240; code <= 254; ++code) w.character(g.x(40 + 2 * (code - 240)), g.y(19), code);
  text(w, g, 2, 23, "F1 Помощь  F10 Меню  Alt-X Выход");
  return w;
}

// EGA, old format, well over 64 KiB: sixteen curves of two circular motions, in fine steps.
Writer ega_roses() {
  Writer w = Writer::old_format(zo::kEga, 0);
  const int cx = 16000, cy = 12000;
  for (int i = 0; i < 16; ++i) {
    int k = 2 + i;           // turns of the second motion per turn of the first
    int b = 1500 + 250 * i;  // its radius
    int a = 10500 - b;       // radius of the first motion
    w.colour(i == 0 ? 15 : i);
    for (int t = 0; t <= 3600; t += 2) {
      int x = cx + (a * icos10(t) + b * icos10(k * t)) / 10000;
      int y = cy - (a * isin10(t) - b * isin10(k * t)) / 10000;
      if (t == 0) w.move(x, y);
      else w.draw(x, y);
    }
  }
  return w;
}

struct Sample {
  const char* name;
  Writer (*make)();
};

const Sample samples[] = {
    {"vga_showcase.zo", vga_showcase}, {"cga_star.zo", cga_star},
    {"ega_palette.zo", ega_palette},   {"vga_charset.zo", vga_charset},
    {"cga_frames.zo", cga_frames},     {"ega_roses.zo", ega_roses},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: make-samples DIR\nwrites the sample ZO pictures into DIR\n");
    return 2;
  }
  try {
    for (const Sample& s : samples) {
      Writer w = s.make();
      w.save(std::string(argv[1]) + "/" + s.name);
      std::printf("%s  %zu bytes, %ld commands\n", s.name, w.size(), w.commands());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-samples: %s\n", e.what());
    return 1;
  }
  return 0;
}
