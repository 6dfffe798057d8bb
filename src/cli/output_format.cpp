// The table of output formats, and the choice of an output's format by --format or by name.
#include "cli/output_format.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "cli/messages.h"
#include "cli/standard_output.h"
#include "platform/catalogue.h"
#include "platform/file_facts.h"
#include "platform/output/pdf/pdf.h"

namespace {

// One row per format: a new format is one more row (and its writer in the paint's task).
constexpr OutputFormat kFormats[] = {
    {ImageFormat::png, "png", {".png", nullptr}, to_translate("a PNG image")},
    {ImageFormat::svg, "svg", {".svg", nullptr}, to_translate("an SVG drawing")},
    {ImageFormat::pdf, "pdf", {".pdf", nullptr}, to_translate("a PDF document")},
};

constexpr size_t kCount = sizeof kFormats / sizeof kFormats[0];

struct Words {
  const char* list[kCount + 1];
  constexpr Words() : list{} {
    for (size_t i = 0; i < kCount; ++i) list[i] = kFormats[i].name;
    list[kCount] = nullptr;
  }
};
constexpr Words kWords;

bool ends_in(const char* path, const char* ending) {
  const size_t n = std::strlen(path), e = std::strlen(ending);
  return n > e && strcasecmp(path + n - e, ending) == 0;
}

// Standard output, or a name that exists and is no regular file or folder: such an output
// has no extension to go by.
bool is_stream(const char* out) { return !std::strcmp(out, "-") || file_facts::is_device(out); }

}  // namespace

std::span<const OutputFormat> output_formats() { return kFormats; }

const char* const* output_format_words() { return kWords.list; }

const OutputFormat& output_format(ImageFormat format) {
  for (const OutputFormat& f : kFormats)
    if (f.format == format) return f;
  return kFormats[0];
}

const OutputFormat* output_format_named(const char* word) {
  for (const OutputFormat& f : kFormats)
    if (!std::strcmp(word, f.name)) return &f;
  return nullptr;
}

const OutputFormat* output_format_of_name(const char* path) {
  for (const OutputFormat& f : kFormats)
    for (const char* const* e = f.extensions; *e; ++e)
      if (ends_in(path, *e)) return &f;
  return nullptr;
}

std::string output_format_list() {
  std::string s;
  for (const OutputFormat& f : kFormats) {
    if (!s.empty()) s += ", ";
    s += std::string(f.name) + " (";
    for (const char* const* e = f.extensions; *e; ++e)
      s += std::string(e == f.extensions ? "" : " ") + *e;
    s += ")";
  }
  return s;
}

const char* output_format_choices() {
  static const std::string choices = [] {
    std::string s;
    for (size_t i = 0; i < kCount; ++i)
      s += std::string(i == 0            ? ""
                       : i + 1 == kCount ? catalogue::text(" or ")
                                         : ", ") +
           kFormats[i].name;
    return s;
  }();
  return choices.c_str();
}

bool choose_output_format(const char* out, const char* format_word,
                          std::span<const ImageFormat> allowed, ImageFormat* chosen,
                          std::string* error) {
  auto fits = [&](ImageFormat f) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), f) != allowed.end();
  };
  // What this command writes, for the messages.
  std::string list;
  for (const OutputFormat& f : kFormats) {
    if (!fits(f.format)) continue;
    if (!list.empty()) list += ", ";
    list += std::string(f.name) + " (" + f.extensions[0] + ")";
  }
  const OutputFormat* f = nullptr;
  if (format_word) {
    f = output_format_named(format_word);
    if (!f || !fits(f->format)) {
      *error = printed(catalogue::text("cannot write '%s'; the formats are %s"), format_word,
                       list.c_str());
      return false;
    }
  } else if (is_stream(out)) {
    f = &output_format(ImageFormat::png);
  } else {
    f = output_format_of_name(out);
    // A name of standard output without an extension (/dev/stdout with the output sent to
    // a file) is standard output all the same, which writes PNG.
    if (!f && names_standard_output(out)) f = &output_format(ImageFormat::png);
    if (!f || !fits(f->format)) {
      *error = printed(allowed.size() == 1
                           ? catalogue::text("cannot tell the format of '%s' from its name; the "
                                             "formats are %s")
                           : catalogue::text("cannot tell the format of '%s' from its name; the "
                                             "formats are %s, or give --format"),
                       out, list.c_str());
      return false;
    }
  }
  if (!fits(f->format)) {
    *error =
        printed(catalogue::text("cannot write %s here; the formats are %s"), f->name, list.c_str());
    return false;
  }
  *chosen = f->format;
  return true;
}

std::string output_formats_written() {
  std::string list;
  for (const OutputFormat& f : kFormats) {
    if (!list.empty()) list += ", ";
    list += f.name;
    if (f.format != ImageFormat::pdf) continue;
    // Asked of the device itself: a build without one refuses every document, saying why.
    gdi::PdfDevice probe(1, 1);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!probe.document(&bytes, &why)) list += " (not written: " + why + ")";
  }
  return list;
}
