// Writes the services' views as JSON for the page's script.
#include "platform/backends/web/page_json.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/user/resource.h"

namespace win::web {
namespace {

// Turns menus, icons, dialogs, message boxes and open requests into JSON text by plain
// concatenation, with no JSON library. Display strings pass through a helper that converts them
// from code page 1251 to UTF-8 and then quotes and escapes them, so the writers add no quotes
// around its result. Lists put a comma before every element but the first, and an empty list
// becomes []. The functions keep no state between calls.
std::string text(const std::string& cp1251) { return json_string(cp::cp1251_to_utf8(cp1251)); }

// The long long parameter holds any 32-bit unsigned value, so a DWORD of 0x80000000 is written as
// 2147483648 and not as a negative number.
std::string number(long long v) { return std::to_string(v); }

const char* boolean(bool b) { return b ? "true" : "false"; }

// Appends one menu level to out as an array and calls itself for a popup's items, so the nesting
// of the JSON follows that of the menu.
void add_menu_level(const std::vector<MenuItem>& level, std::string& out) {
  out += '[';
  bool first = true;
  for (const MenuItem& m : level) {
    if (!first) out += ',';
    first = false;
    switch (m.kind) {
      case res::MenuKind::separator: out += R"({"kind":"separator"})"; break;
      case res::MenuKind::popup:
        out += R"({"kind":"popup","text":)" + text(m.text) + R"(,"grayed":)" + boolean(m.grayed()) +
               R"(,"items":)";
        add_menu_level(m.items, out);
        out += '}';
        break;
      case res::MenuKind::item:
        out += R"({"kind":"item","id":)" + number(m.id) + R"(,"text":)" + text(m.text) +
               R"(,"checked":)" + boolean(m.checked()) + R"(,"grayed":)" + boolean(m.grayed()) +
               R"(,"disabled":)" + boolean(m.disabled()) + '}';
        break;
    }
  }
  out += ']';
}

}  // namespace

// A missing or empty icon gives the JSON literal null, so a reader must test for it before using
// width or rgb.
std::string icon_json(const res::Icon* icon) {
  if (!icon || icon->width <= 0 || icon->height <= 0) return "null";
  std::string out =
      R"({"width":)" + number(icon->width) + R"(,"height":)" + number(icon->height) + R"(,"rgb":[)";
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width; ++x) {
      COLORREF c = res::icon_colour(*icon, x, y);
      // A COLORREF has red in its low byte; here red goes to the top. RGB(255, 128, 0) becomes
      // 0xFF8000, written as 16744448.
      long rgb = long(GetRValue(c)) << 16 | long(GetGValue(c)) << 8 | long(GetBValue(c));
      // False only for the pixel at 0,0, so one flat, row by row list gets its commas across row
      // ends too.
      if (x || y) out += ',';
      out += number(rgb);
    }
  return out + "]}";
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters below; as unsigned they are copied through unchanged.
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // The escape takes six characters and a terminating null, so eight bytes are enough.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + '"';
}

std::string menu_json(const std::vector<MenuItem>& bar) {
  std::string out;
  add_menu_level(bar, out);
  return out;
}

std::string dialog_json(const DialogView& d) {
  std::string out = R"({"hwnd":)" + number(d.hwnd) + R"(,"owner":)" + number(d.owner) +
                    R"(,"template":)" + number(d.template_id) + R"(,"x":)" + number(d.x) +
                    R"(,"y":)" + number(d.y) + R"(,"cx":)" + number(d.cx) + R"(,"cy":)" +
                    number(d.cy) + R"(,"caption":)" + text(d.caption) + R"(,"focus":)" +
                    number(d.focus_id) + R"(,"controls":[)";
  bool first = true;
  for (const ControlView& c : d.controls) {
    if (!first) out += ',';
    first = false;
    // For such a control the text names an icon resource, which is looked up below; all other
    // controls get null.
    bool icon = c.class_name == "STATIC" && (c.style & SS_TYPEMASK) == SS_ICON;
    out += R"({"hwnd":)" + number(c.hwnd) + R"(,"id":)" + number(c.id) + R"(,"class":)" +
           json_string(c.class_name) + R"(,"style":)" + number(c.style) + R"(,"x":)" + number(c.x) +
           R"(,"y":)" + number(c.y) + R"(,"cx":)" + number(c.cx) + R"(,"cy":)" + number(c.cy) +
           R"(,"text":)" + text(c.text) + R"(,"enabled":)" + boolean(c.enabled) + R"(,"limit":)" +
           number(c.limit) + R"(,"icon":)" +
           (icon ? icon_json(icon_resource(c.text.c_str())) : std::string("null")) + '}';
  }
  return out + "]}";
}

std::string message_box_json(const MessageBoxView& box) {
  // Keeps only the icon bits: 0x41 gives 0x40, information. Any other icon value is reported as
  // none.
  UINT sign = box.type & 0xF0;
  const char* icon = sign == MB_ICONHAND          ? "stop"
                     : sign == MB_ICONINFORMATION ? "information"
                                                  : "none";
  return R"({"box":)" + number(box.box) + R"(,"owner":)" + number(box.owner) + R"(,"caption":)" +
         text(box.caption) + R"(,"text":)" + text(box.text) + R"(,"icon":")" + icon + "\"}";
}

std::string open_request_json(const OpenFileRequest& r) {
  std::string out = R"({"dialog":)" + number(r.dialog) + R"(,"owner":)" + number(r.owner) +
                    R"(,"title":)" + text(r.title) + R"(,"file":)" + text(r.initial_file) +
                    R"(,"index":)" + number(r.filter_index) + R"(,"filters":[)";
  // Filters keep their order, as index refers to a position in this list.
  bool first = true;
  for (const FileFilter& f : r.filters) {
    if (!first) out += ',';
    first = false;
    out += R"({"text":)" + text(f.text) + R"(,"pattern":)" + text(f.pattern) + '}';
  }
  return out + "]}";
}

}  // namespace win::web
