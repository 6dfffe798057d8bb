// The record of what a desktop back end showed: one line per thing, into the file that
// RZ_RECORD names.
#include "platform/user/record_log.h"

#include <cstdio>
#include <cstdlib>

namespace win {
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

void open_record_from_environment() {
  const char* path = std::getenv("RZ_RECORD");
  if (!path || !*path || record_file().file) return;
  record_file().file = std::fopen(path, "ab");  // binary: LF lines on every system
}

bool recording() { return record_file().file != nullptr; }

void record(std::string_view line) {
  std::FILE* f = record_file().file;
  if (!f) return;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

}  // namespace win
