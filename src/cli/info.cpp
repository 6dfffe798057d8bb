// rorezivi-cli info: the file part of the viewer's information box, or the same summary
// as one JSON object.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/picture_file.h"
#include "picture/picture.h"
#include "platform/codepage.h"
#include "shell/radez.h"

namespace {

// Goes to standard output when asked for and to standard error after a fault, so a fault puts no
// help text in piped results.
void info_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli info [--json] FILE\n"
               "\n"
               "Validates FILE and describes it as the viewer's information box does: the\n"
               "creating program, the picture name, the file length, the number of colours\n"
               "and the number of commands. A FILE of - is standard input.\n"
               "\n"
               "  --json      print one JSON object with the keys file_length, format,\n"
               "              screen_height, charset, program, picture_name, colours,\n"
               "              commands and stream_offset\n"
               "  -h, --help  show this help\n"
               "\n"
               "exit status: 0 described, 1 not a valid picture, 2 bad arguments or a file\n"
               "that cannot be read\n");
}

// A JSON string literal of UTF-8 text.
std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    // Plain char may be signed; unconverted, a UTF-8 byte of 0x80 or more could be negative and
    // pass the c < 0x20 test below.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          // Bytes from 0x80 up go through unchanged, so multi-byte UTF-8 characters stay whole.
          out += ch;
        }
    }
  }
  return out + "\"";
}

void print_box(void) {
  // The information box's own file part, in code page 1251 as the viewer holds it, shown
  // in UTF-8.
  char text[500];
  file_properties(text);
  std::printf("%s\n", cp::cp1251_to_utf8(text).c_str());
}

// Reads the program-wide state of the loaded picture, so it may run only after load_picture_file
// has returned loaded. The casts match the arguments to their printf formats, and stream_offset is
// the distance from Buffer to Buffer_firstcmd.
void print_json(void) {
  std::printf(
      "{\"file_length\": %lu, \"format\": \"%s\", \"screen_height\": %d, \"charset\": %d, "
      "\"program\": %s, \"picture_name\": %s, \"colours\": %d, \"commands\": %ld, "
      "\"stream_offset\": %lu}\n",
      static_cast<unsigned long>(FileSize), f_format == 0 ? "new" : "old", int(f_ymax),
      int(f_nsym), json_string(cp::cp1251_to_utf8(f_program)).c_str(),
      json_string(cp::cp1251_to_utf8(f_name_r)).c_str(), int(f_num_color), long(f_numcom),
      static_cast<unsigned long>(Buffer_firstcmd - Buffer));
}

}  // namespace

int cli_info(int argc, char** argv) {
  bool json = false;
  const char* name = nullptr;
  // Cleared by --, after which a name such as -a.zo is taken as a file.
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    // A lone - falls through to become the name, which means standard input.
    if (options && a[0] == '-' && a[1] != 0) {
      if (!std::strcmp(a, "--")) { options = false; continue; }
      // Help ends the run at once, leaving later arguments unread.
      if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) { info_usage(stdout); return kExitOk; }
      if (!std::strcmp(a, "--json")) { json = true; continue; }
      std::fprintf(stderr, "rorezivi-cli info: unknown option '%s'\n", a);
      info_usage(stderr);
      return kExitUsage;
    }
    if (name != nullptr) {
      std::fprintf(stderr, "rorezivi-cli info: one file only, got '%s' and '%s'\n", name, a);
      return kExitUsage;
    }
    name = a;
  }
  if (name == nullptr) {
    std::fprintf(stderr, "rorezivi-cli info: no file named\n");
    info_usage(stderr);
    return kExitUsage;
  }
  std::string message;
  // An unreadable file ends with the same status as bad arguments, and an invalid picture with its
  // own, so a script can tell a bad picture from a failed read.
  switch (load_picture_file(name, message)) {
    case offscreen::Load::unreadable:
      std::fprintf(stderr, "%s: %s\n", name, message.c_str());
      return kExitUsage;
    case offscreen::Load::invalid:
      std::fprintf(stderr, "%s: %s\n", name, message.c_str());
      return kExitInvalid;
    case offscreen::Load::loaded:
      break;
  }
  if (json) print_json();
  else print_box();
  return kExitOk;
}
