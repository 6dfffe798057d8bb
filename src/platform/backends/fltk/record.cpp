// The record of what the desktop back end showed: one line per thing, into the file that
// RZ_RECORD names.
#include <cstdio>
#include <cstdlib>

#include "platform/backends/fltk/desktop_ui.h"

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

}  // namespace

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

std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

}  // namespace win::desktop
