// The image formats by name: an output's ending or a --format word.
#include "cli/output_format.h"

#include <strings.h>

#include <cstring>

namespace {

// Each format, its --format word and its file ending.
struct FormatRow {
  OutputFormat format;
  const char* word;
  const char* extension;
};
constexpr FormatRow kFormats[] = {
    {OutputFormat::png, "png", ".png"},
    {OutputFormat::svg, "svg", ".svg"},
    {OutputFormat::pdf, "pdf", ".pdf"},
};

}  // namespace

OutputFormat format_of_name(const char* path) {
  const size_t n = std::strlen(path);
  for (const FormatRow& row : kFormats) {
    const size_t e = std::strlen(row.extension);
    if (n >= e && strcasecmp(path + n - e, row.extension) == 0) return row.format;
  }
  return OutputFormat::png;
}

bool format_of_word(const char* word, OutputFormat* format) {
  for (const FormatRow& row : kFormats)
    if (!std::strcmp(word, row.word)) {
      *format = row.format;
      return true;
    }
  return false;
}

const char* extension_of(OutputFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.format == format) return row.extension;
  return ".png";
}
