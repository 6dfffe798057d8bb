// The SVG device: which elements the drawing calls become, that the document is well formed,
// that a file is written whole or not at all, and that a paint of every sample keeps every
// line and pixel of its trace, in order, with its colour and width.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "output/trace_shapes.h"
#include "platform/gdi/gdi.h"
#include "platform/output/svg.h"
#include "platform/output/trace.h"

namespace {

using trace_shapes::Line;
using trace_shapes::Pixel;
using trace_shapes::unoffset;

// ---- a small XML reader: enough to tell a well-formed document and read its elements -----

struct Element {
  std::string name;
  std::map<std::string, std::string> attrs;  // its own, over those of the groups around it
};

// Reads every start tag, in document order; false, with the reason, when the document is not
// one root element of balanced, properly quoted tags.
bool is_name_start(char c) { return std::isalpha((unsigned char)c) || c == '_' || c == ':'; }
// Digits, '-' and '.' may continue a name but not begin it, so a tag such as <1a> gets no name and
// is refused.
bool is_name_char(char c) {
  return is_name_start(c) || std::isdigit((unsigned char)c) || c == '-' || c == '.';
}
bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The name at s[i..]; empty when there is none. Moves i past it.
std::string read_name(const std::string& s, size_t& i) {
  // Without a name here i stays where it was, so the caller tells failure by the empty result and
  // not by the position.
  if (i >= s.size() || !is_name_start(s[i])) return {};
  const size_t start = i;
  while (i < s.size() && is_name_char(s[i])) ++i;
  return s.substr(start, i - start);
}

// Keeps a stack of the open elements and takes one tag a turn. An end tag must name the top of the
// stack; a start tag is appended to out and, unless it closes itself, pushed. Since out is never
// cleared, a caller that reuses a vector has to empty it first, and after a failure it still holds
// the elements read up to there.
bool read_xml(const std::string& doc, std::vector<Element>* out, std::string* why) {
  // Each entry holds the attributes already merged with those of the elements around it, so a
  // child needs to look only at the top entry.
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> open;
  size_t i = 0;
  int roots = 0;
  // A declaration is accepted only at the very start of the document; anywhere else "?xml" fails
  // as a tag name.
  if (doc.rfind("<?xml ", 0) == 0) {
    i = doc.find("?>");
    if (i == std::string::npos) return *why = "unterminated declaration", false;
    i += 2;
  }
  while (i < doc.size()) {
    const size_t lt = doc.find('<', i);
    const std::string text = doc.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
    // Only white space may stand between tags, inside elements too, so <svg>text</svg> is refused.
    if (text.find_first_not_of(" \n\t\r") != std::string::npos)
      return *why = "text outside any element: " + text.substr(0, 40), false;
    // What is left was blank, as just checked; whether everything was closed is decided after the
    // loop.
    if (lt == std::string::npos) break;
    const size_t gt = doc.find('>', lt);
    if (gt == std::string::npos) return *why = "unterminated tag", false;
    std::string tag = doc.substr(lt + 1, gt - lt - 1);
    // Moved before the tag is examined, because the branch for end tags goes straight on to the
    // next turn.
    i = gt + 1;
    if (!tag.empty() && tag[0] == '/') {
      // The whole rest of the tag is taken as the name, so an end tag with a space before its '>'
      // matches nothing.
      const std::string name = tag.substr(1);
      if (open.empty() || open.back().first != name)
        return *why = "</" + name + "> closes nothing open", false;
      open.pop_back();
      continue;
    }
    // The closing slash is cut off here, or the attribute loop would meet it and report bad
    // attributes.
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.pop_back();
    size_t at = 0;
    Element e;
    e.name = read_name(tag, at);
    if (e.name.empty()) return *why = "bad tag <" + tag + ">", false;
    // The count goes up only when nothing is open: in <svg/><svg/> the first tag makes it 1 and
    // the second 2, which is refused.
    if (open.empty() && ++roots > 1) return *why = "more than one root element", false;
    if (!open.empty()) e.attrs = open.back().second;
    // The tag's own attributes are gathered apart from the inherited ones. Overriding a group's
    // value is allowed, giving the same name twice in one tag is not, and a single map could not
    // tell the two apart.
    std::map<std::string, std::string> own;
    while (at < tag.size()) {
      // space, name="value" with no markup in the value; space alone may end the tag
      if (!is_space(tag[at])) return *why = "bad attributes in <" + tag + ">", false;
      while (at < tag.size() && is_space(tag[at])) ++at;
      // Reached when space ends the tag, as in <rect a="1" /> once its slash is gone.
      if (at == tag.size()) break;
      const std::string key = read_name(tag, at);
      // The equals sign and the quote must follow the name at once, which refuses x=1 as well as x
      // = "1". At the end of the tag the comparison sees an empty string and fails too.
      if (key.empty() || tag.compare(at, 2, "=\"") != 0)
        return *why = "bad attributes in <" + tag + ">", false;
      // Here at is on the equals sign, so the value begins two further on. For a="12" with at 1,
      // the search starts at 3, finds the closing quote at 5, and the value is the two characters
      // between.
      const size_t end = tag.find('"', at + 2);
      if (end == std::string::npos) return *why = "unterminated value in <" + tag + ">", false;
      const std::string value = tag.substr(at + 2, end - at - 2);
      // Refusing '&' rules out entities, so the values can be compared as they stand with no
      // decoding.
      if (value.find_first_of("<&") != std::string::npos)
        return *why = "markup in a value of <" + tag + ">", false;
      if (own.count(key)) return *why = "attribute given twice in <" + tag + ">", false;
      own[key] = value;
      at = end + 1;
    }
    // Written last, so that a value of the element itself wins over one from a group around it.
    for (auto& [k, v] : own) e.attrs[k] = v;
    out->push_back(e);
    if (!empty) open.push_back({e.name, e.attrs});
  }
  if (!open.empty()) return *why = "<" + open.back().first + "> never closed", false;
  // Only a document without a tag gets here with a count of 0, for instance the empty string; a
  // second root was refused in the loop.
  if (roots != 1) return *why = "no root element", false;
  return true;
}

// ---- drawing calls through a device context ----------------------------------------------

class SvgCalls : public ::testing::Test {
 protected:
  // The elements the calls make, one a line, between the root's start and end tags.
  static std::vector<std::string> body(const std::function<void(HDC)>& calls,
                                       std::string* document = nullptr) {
    // The size matters to the case that fills 0,0 to 64,48, which covers this canvas exactly.
    gdi::SvgDevice svg(64, 48);
    HDC dc = gdi::create_dc({&svg});
    std::vector<HGDIOBJ> made;
    // Lets pen() hand its pens over for deletion. The pointer is to a local vector, so pen() may
    // be called only from within calls.
    pens = &made;
    calls(dc);
    gdi::release_dc(dc);
    // Deleted after the context is released, since under GDI's rules a pen must not be deleted
    // while it is selected into a context.
    for (HGDIOBJ p : made) DeleteObject(p);
    std::string doc = svg.document();
    if (document) *document = doc;
    std::vector<std::string> lines;
    std::istringstream in(doc);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // declaration, <svg ...>, ... , </svg>
    if (lines.size() < 3) return {"<short document>"};
    // With exactly three lines the range is empty, which is what the case with nothing drawn
    // expects.
    return {lines.begin() + 2, lines.end() - 1};
  }
  // Selects a new pen and leaves the one before it alive, so a case can switch pens freely; body()
  // deletes them all at its end.
  static void pen(HDC dc, int width, COLORREF colour) {
    HGDIOBJ p = CreatePen(PS_SOLID, width, colour);
    pens->push_back(p);
    SelectObject(dc, p);
  }
  static inline std::vector<HGDIOBJ>* pens = nullptr;
};

// The group that a red pen of width 0 or 1 opens. Wider pens get round caps and a shape-rendering
// attribute instead, so their cases spell out the whole tag.
const char* const kThin =
    "<g fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1\" stroke-linecap=\"square\" "
    "stroke-linejoin=\"round\">";

// Compares the exact lines each sequence of calls produces, so a change in attribute order or
// number format fails here as well as a change in shape.
TEST_F(SvgCalls, BecomeTheseElements) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    const char* what;
    std::function<void(HDC)> calls;
    std::vector<std::string> body;
  };
  // Right and bottom edges are exclusive, and outlines run through the middle of the pen. In the
  // first rectangle, 2,3 to 12,8, the outline's pixels are columns 2 to 11 and rows 3 to 7; their
  // centres span 2.5 to 11.5 and 3.5 to 7.5, hence width 9 and height 4.
  const Case cases[] = {
      {"nothing drawn", [](HDC) {}, {}},
      {"rectangle: white inside, outline of the black pen",
       [](HDC dc) { Rectangle(dc, 2, 3, 12, 8); },
       {R"(<rect x="2.5" y="3.5" width="9" height="4" fill="#ffffff" stroke="#000000" stroke-width="1"/>)"}},
      {"rectangle with a wide outline, corners given the other way round",
       [&](HDC dc) {
         pen(dc, 4, red);
         // The corners are sorted to 2,3 and 20,18, then each side moves in by half the pen, 2.
         // That leaves 4,5 to 18,16, so width 14 and height 11.
         Rectangle(dc, 20, 18, 2, 3);
       },
       {R"(<rect x="4" y="5" width="14" height="11" fill="#ffffff" stroke="#ff0000" stroke-width="4"/>)"}},
      {"rectangle of the brush's colour: one fill",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         // The outline is black like the brush, so one fill over the full 64 by 48, not moved in
         // by half a pen, gives the same picture.
         Rectangle(dc, 0, 0, 64, 48);
       },
       {R"(<rect x="0" y="0" width="64" height="48" fill="#000000"/>)"}},
      {"rectangle with no inside left within the outline: all pen",
       [&](HDC dc) {
         pen(dc, 3, red);
         // The outline takes 3 pixels from the left and 3 from the right, which uses up the width
         // of 6 and leaves nothing for the brush.
         Rectangle(dc, 0, 0, 6, 20);
       },
       {R"(<rect x="0" y="0" width="6" height="20" fill="#ff0000"/>)"}},
      {"empty rectangle: nothing", [](HDC dc) { Rectangle(dc, 5, 5, 5, 9); }, {}},
      {"three LineTo: one polyline through pixel centres",
       [&](HDC dc) {
         pen(dc, 1, red);
         MoveTo(dc, 1, 1);
         LineTo(dc, 5, 1);
         LineTo(dc, 5, 5);
         LineTo(dc, 1, 5);
       },
       {kThin, R"(<polyline points="1.5,1.5 5.5,1.5 5.5,5.5 1.5,5.5"/>)", "</g>"}},
      {"width 0 draws like width 1, in one run",
       [&](HDC dc) {
         pen(dc, 0, red);
         // No MoveTo comes first: a new context starts at 0,0, which appears as the point 0.5,0.5.
         LineTo(dc, 3, 0);
         pen(dc, 1, red);
         LineTo(dc, 3, 3);
       },
       {kThin, R"(<polyline points="0.5,0.5 3.5,0.5 3.5,3.5"/>)", "</g>"}},
      {"wide odd pen: round ends, through centres",
       [&](HDC dc) {
         // An odd width puts the line's middle on pixel centres, so 10 is written 10.5; the even
         // width in the next case leaves it at 10.
         pen(dc, 7, blue);
         MoveTo(dc, 10, 10);
         LineTo(dc, 30, 20);
       },
       {R"(<g fill="none" stroke="#0000ff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" shape-rendering="auto">)",
        R"(<polyline points="10.5,10.5 30.5,20.5"/>)", "</g>"}},
      {"wide even pen: through corners",
       [&](HDC dc) {
         pen(dc, 4, blue);
         MoveTo(dc, 10, 10);
         LineTo(dc, 30, 20);
       },
       {R"(<g fill="none" stroke="#0000ff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round" shape-rendering="auto">)",
        R"(<polyline points="10,10 30,20"/>)", "</g>"}},
      {"a pixel alone",
       [](HDC dc) { SetPixel(dc, 3, 4, RGB(1, 2, 3)); },
       {R"(<rect x="3" y="4" width="1" height="1" fill="#010203"/>)"}},
      {"a pixel ends a run and keeps the group",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         // Inside a group the pixel would inherit the group's stroke and grow beyond its square,
         // hence the stroke="none" that a pixel drawn alone does not carry.
         SetPixel(dc, 4, 0, red);
         MoveTo(dc, 0, 2);
         LineTo(dc, 4, 2);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5"/>)",
        R"(<rect x="4" y="0" width="1" height="1" fill="#ff0000" stroke="none"/>)",
        R"(<polyline points="0.5,2.5 4.5,2.5"/>)", "</g>"}},
      {"a pen of another colour splits the run and the group",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         pen(dc, 1, blue);
         // Changing the pen keeps the current position, so the new group's line starts at 4,0,
         // where the red one ended.
         LineTo(dc, 4, 4);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5"/>)", "</g>",
        R"(<g fill="none" stroke="#0000ff" stroke-width="1" stroke-linecap="square" stroke-linejoin="round">)",
        R"(<polyline points="4.5,0.5 4.5,4.5"/>)", "</g>"}},
      {"a pen of another width splits them too",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         pen(dc, 3, red);
         LineTo(dc, 4, 4);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5"/>)", "</g>",
        R"(<g fill="none" stroke="#ff0000" stroke-width="3" stroke-linecap="round" stroke-linejoin="round" shape-rendering="auto">)",
        R"(<polyline points="4.5,0.5 4.5,4.5"/>)", "</g>"}},
      {"another pen of the same colour and width continues the run",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         // A different handle with equal values: the run depends on the pen's colour and width,
         // not on which object it is.
         pen(dc, 1, red);
         LineTo(dc, 4, 4);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5 4.5,4.5"/>)", "</g>"}},
      {"MoveTo splits the run, even to where it ended; the group stays",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         MoveTo(dc, 4, 0);
         LineTo(dc, 4, 4);
         MoveTo(dc, 9, 9);
         LineTo(dc, 9, 1);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5"/>)", R"(<polyline points="4.5,0.5 4.5,4.5"/>)",
        R"(<polyline points="9.5,9.5 9.5,1.5"/>)", "</g>"}},
      {"lines of length zero are left out and split nothing",
       [&](HDC dc) {
         pen(dc, 1, red);
         MoveTo(dc, 2, 2);
         // Ends where it starts, so it adds no point; the run still begins at 2,2 with the next
         // call.
         LineTo(dc, 2, 2);
         LineTo(dc, 6, 2);
         LineTo(dc, 6, 2);
         LineTo(dc, 6, 7);
       },
       {kThin, R"(<polyline points="2.5,2.5 6.5,2.5 6.5,7.5"/>)", "</g>"}},
      {"a rectangle closes the group; lines after it open a new one",
       [&](HDC dc) {
         pen(dc, 1, red);
         LineTo(dc, 4, 0);
         // Drawn with the selected red pen and the default white brush. It does not move the
         // current position, so the line after it still starts at 4,0.
         Rectangle(dc, 10, 10, 20, 20);
         LineTo(dc, 4, 4);
       },
       {kThin, R"(<polyline points="0.5,0.5 4.5,0.5"/>)", "</g>",
        R"(<rect x="10.5" y="10.5" width="9" height="9" fill="#ffffff" stroke="#ff0000" stroke-width="1"/>)",
        kThin, R"(<polyline points="4.5,0.5 4.5,4.5"/>)", "</g>"}},
      {"beyond the top-left corner",
       [&](HDC dc) {
         pen(dc, 1, red);
         // The half is added to negative coordinates as well: -3 becomes -2.5 and -12 becomes
         // -11.5. Nothing is clipped to the canvas.
         MoveTo(dc, -3, -12);
         LineTo(dc, 2, 0);
         SetPixel(dc, -1, -2, red);
       },
       {kThin, R"(<polyline points="-2.5,-11.5 2.5,0.5"/>)",
        R"(<rect x="-1" y="-2" width="1" height="1" fill="#ff0000" stroke="none"/>)", "</g>"}},
  };
  for (const Case& c : cases) {
    std::string doc, why;
    EXPECT_EQ(body(c.calls, &doc), c.body) << c.what;
    std::vector<Element> elements;
    EXPECT_TRUE(read_xml(doc, &elements, &why)) << c.what << ": " << why << "\n" << doc;
  }
}

// Reads the document twice from one device, before and after the erase, so asking for it must not
// stop further drawing.
TEST(SvgDocument, RootAndErase) {
  gdi::SvgDevice svg(640, 350);
  std::vector<Element> elements;
  std::string why;
  ASSERT_TRUE(read_xml(svg.document(), &elements, &why)) << why;
  ASSERT_EQ(elements.size(), 1u) << "no erase yet: only the root";
  EXPECT_EQ(elements[0].name, "svg");
  EXPECT_EQ(elements[0].attrs["xmlns"], "http://www.w3.org/2000/svg");
  EXPECT_EQ(elements[0].attrs["version"], "1.1");
  EXPECT_EQ(elements[0].attrs["width"], "640px");
  EXPECT_EQ(elements[0].attrs["height"], "350px");
  EXPECT_EQ(elements[0].attrs["viewBox"], "0 0 640 350");

  // The erase forgets what was drawn before it and comes first.
  svg.set_pixel(1, 1, RGB(9, 9, 9));
  svg.line_to(0, 0, 5, 5, gdi::Pen{PS_SOLID, 1, RGB(9, 9, 9)});
  svg.fill(RGB(128, 128, 128));
  svg.set_pixel(2, 2, RGB(255, 255, 255));
  // read_xml appends, so without this the root from the first reading would still be counted.
  elements.clear();
  ASSERT_TRUE(read_xml(svg.document(), &elements, &why)) << why;
  // The root, the erase and the one pixel drawn after it; the earlier pixel and line would make it
  // more.
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[1].name, "rect");
  EXPECT_EQ(elements[1].attrs["width"], "640");
  EXPECT_EQ(elements[1].attrs["height"], "350");
  EXPECT_EQ(elements[1].attrs["fill"], "#808080");
  EXPECT_EQ(elements[2].attrs["x"], "2");
  EXPECT_EQ(elements[2].attrs["fill"], "#ffffff");
}

// The reader itself: it must refuse what is not well formed, or the checks above prove nothing.
TEST(SvgDocument, ReaderRefusesBrokenDocuments) {
  // Each string breaks a rule of the reader, among them wrong nesting, an open quote, a missing
  // quote, a second root, stray text, a repeated attribute and no element at all.
  const char* broken[] = {
      "<svg><g></svg>",
      "<svg></g></svg>",
      "<svg><rect x=\"1/></svg>",
      "<svg x=1></svg>",
      "<svg/><svg/>",
      "<svg>text</svg>",
      "<svg a=\"1\" a=\"2\"/>",
      "",
      "<svg><polyline points=\"1,1\"></svg>",
  };
  for (const char* doc : broken) {
    std::vector<Element> elements;
    std::string why;
    EXPECT_FALSE(read_xml(doc, &elements, &why)) << doc;
  }
  // A sound document must pass too, or a reader that refused everything would satisfy the loop
  // above.
  std::vector<Element> elements;
  std::string why;
  EXPECT_TRUE(read_xml("<?xml version=\"1.0\"?>\n<svg a=\"1\"><g b=\"2\"><rect/></g></svg>\n",
                       &elements, &why))
      << why;
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[2].attrs["a"], "1") << "attributes of enclosing elements are inherited";
  EXPECT_EQ(elements[2].attrs["b"], "2");
}

// ---- writing files -------------------------------------------------------------------------

std::string temp_path(const char* name) {
  // The process number keeps test programs that run at the same time from writing over each
  // other's files.
  return std::string(RZ_BINARY_DIR) + "/svg_test_" + std::to_string(getpid()) + "_" + name;
}

std::string read_all(const std::string& path) {
  // Binary mode, so that the bytes compare as they are on disk, without any translation of line
  // ends.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SvgFile, WritesTheDocument) {
  gdi::SvgDevice svg(20, 10);
  svg.fill(RGB(128, 128, 128));
  svg.line_to(1, 1, 8, 1, gdi::Pen{PS_SOLID, 1, RGB(255, 255, 255)});
  const std::string path = temp_path("ok.svg");
  std::string error;
  ASSERT_TRUE(gdi::write_svg(svg, path, &error)) << error;
  EXPECT_EQ(read_all(path), svg.document());
  std::remove(path.c_str());
}

// Each failure must return false, and where an error text is checked it must name the path, so
// that a user can see which file was meant.
TEST(SvgFile, FailuresAreToldAndLeaveNoFile) {
  gdi::SvgDevice svg(20, 10);
  const std::string dir = temp_path("dir");
  // Created so that the first case fails only for the missing folder below it, and so that the
  // second has a real folder to be refused.
  std::filesystem::create_directory(dir);
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"a folder that does not exist", dir + "/missing/x.svg"},
      {"a folder", dir},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(gdi::write_svg(svg, c.path, &error)) << c.what;
    EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
  }
  // The writer must not create missing folders on the way to failing.
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
  if (std::filesystem::exists("/dev/full")) {
    // The device takes the open but no byte: a cut-off write is reported.
    std::string error;
    EXPECT_FALSE(gdi::write_svg(svg, "/dev/full", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  }
  // A canvas of width 0 is refused although its path could be written, so the missing file shows
  // that the refusal left nothing behind.
  gdi::SvgDevice empty(0, 10);
  std::string error;
  EXPECT_FALSE(gdi::write_svg(empty, dir + "/empty.svg", &error));
  EXPECT_FALSE(std::filesystem::exists(dir + "/empty.svg"));
  std::filesystem::remove_all(dir);
}

// ---- a paint of every sample: the trace's lines and pixels are all in the drawing ----------

void from_svg(const std::vector<Element>& elements, std::vector<Line>* lines,
              std::vector<Pixel>* pixels, int* segments) {
  *segments = 0;
  // Turns the elements back into the form the trace gives: polylines into single lines, 1 by 1
  // rectangles into pixels. Larger rectangles, such as the erase and the picture area, are passed
  // over.
  for (const Element& e : elements) {
    // Finds inherited values too, because read_xml merged them: a polyline's stroke and width
    // stand on its group. A missing attribute gives an empty string.
    auto attr = [&](const char* k) {
      auto it = e.attrs.find(k);
      return it == e.attrs.end() ? std::string() : it->second;
    };
    if (e.name == "polyline") {
      const int width = std::stoi(attr("stroke-width"));
      EXPECT_EQ(attr("fill"), "none");
      EXPECT_EQ(attr("stroke-linecap"), width == 1 ? "square" : "round");
      std::vector<std::pair<int, int>> pts;
      std::istringstream in(attr("points"));
      for (std::string p; in >> p;) {
        const size_t comma = p.find(',');
        // The width goes along because the offset depends on it: 10 is written 10.5 for width 7
        // but 10 for width 4.
        pts.push_back({unoffset(p.substr(0, comma), width), unoffset(p.substr(comma + 1), width)});
      }
      EXPECT_GE(pts.size(), 2u);
      // Joins neighbouring points, so the four points of a polyline give three lines, in drawing
      // order.
      for (size_t i = 1; i < pts.size(); ++i, ++*segments)
        lines->push_back({pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, width,
                          attr("stroke")});
    } else if (e.name == "rect" && attr("width") == "1" && attr("height") == "1") {
      // Both forms of a pixel are accepted: without a stroke when outside a group, with "none"
      // when inside one.
      EXPECT_TRUE(attr("stroke").empty() || attr("stroke") == "none");
      pixels->push_back({std::stoi(attr("x")), std::stoi(attr("y")), attr("fill")});
    }
  }
}

class SamplePaint : public trace_shapes::SamplePaintTest {};

// Sends one paint to the SVG and trace devices together, so both receive the same calls, then
// rebuilds lines and pixels from each and compares them. The trace serves as the reference.
TEST_F(SamplePaint, DrawingHoldsEveryLineAndPixelOfTheTrace) {
  struct View {
    const char* what;
    int cx, cy, propor, invers, t_lin;
  };
  const View views[] = {
      {"640x480", 640, 480, 0, 0, 1},
      {"proportional 800x500, width 7", 800, 500, 1, 0, 7},
      {"inverse 320x240, width 2", 320, 240, 0, 1, 2},
  };
  const std::vector<std::string> samples = trace_shapes::sample_paths();
  // Guards against a sample folder that is not found or nearly empty, where the loop would pass
  // without checking much.
  ASSERT_GE(samples.size(), 6u);
  for (const auto& path : samples) {
    ASSERT_TRUE(trace_shapes::load_sample(path)) << path;
    for (const View& v : views) {
      const std::string what = std::filesystem::path(path).filename().string() + ", " + v.what;
      offscreen::ViewOptions view;
      view.width = v.cx, view.height = v.cy;
      view.propor = v.propor, view.invers = v.invers, view.t_lin = v.t_lin;
      // Both devices are new for each view, so nothing from an earlier paint can enter the
      // comparison.
      gdi::TraceDevice trace;
      gdi::SvgDevice svg(v.cx, v.cy);
      offscreen::paint(view, offscreen::Targets{nullptr, {&svg}, {&trace}});

      std::vector<Element> elements;
      std::string why;
      ASSERT_TRUE(read_xml(svg.document(), &elements, &why)) << what << ": " << why;
      std::vector<Line> want_lines, got_lines;
      std::vector<Pixel> want_pixels, got_pixels;
      int line_calls = 0, runs = 0, segments = 0;
      from_trace(trace.text(), &want_lines, &want_pixels, &line_calls, &runs);
      from_svg(elements, &got_lines, &got_pixels, &segments);
      // Two empty lists would be equal, so the paint must first be shown to have drawn a good
      // deal.
      EXPECT_GT(line_calls, 100) << what;
      EXPECT_EQ(segments, int(want_lines.size())) << what << ": polyline segments";
      // Comparing the lists whole checks order, colour and width along with the coordinates.
      EXPECT_EQ(got_lines, want_lines) << what;
      EXPECT_EQ(got_pixels, want_pixels) << what;
      // Connected lines of one pen were joined: one polyline a run.
      const auto polylines = std::count_if(elements.begin(), elements.end(),
                                           [](const Element& e) { return e.name == "polyline"; });
      EXPECT_EQ(polylines, runs) << what;
      // Had no lines been joined, there would be as many polylines as line calls.
      EXPECT_LT(polylines, line_calls) << what;
      // Stops here if the elements at 1 and 2, read next, do not exist.
      ASSERT_GE(elements.size(), 3u);
      EXPECT_EQ(elements[1].attrs["fill"], "#808080") << what << ": the erase comes first";
      EXPECT_EQ(elements[2].name, "rect") << what << ": then the picture area";
    }
  }
}

}  // namespace
