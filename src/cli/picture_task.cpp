// Checks, describes and paints one picture file, as a result a worker can send back.
#include "cli/picture_task.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "cli/picture_file.h"
#include "cli/quote_name.h"
#include "picture/picture.h"
#include "platform/codepage.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/pdf.h"
#include "platform/output/png.h"
#include "platform/output/svg.h"
#include "platform/output/trace.h"
#include "shell/dialogs.h"

namespace {

JobResult result(Outcome o, std::string text = {}) {
  return JobResult{uint8_t(o), std::move(text)};
}

// Loading a picture: every task starts here.
JobResult load(const char* name) {
  std::string message;
  switch (load_picture_file(name, message)) {
    case offscreen::Load::unreadable: return result(Outcome::unreadable, message);
    case offscreen::Load::invalid: return result(Outcome::invalid, message);
    case offscreen::Load::loaded: break;
  }
  return result(Outcome::done);
}

// A JSON string literal of UTF-8 text. Bytes that are not UTF-8 (a file name in another
// encoding) become U+FFFD, so that the line stays valid JSON.
std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
      continue;
    }
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    // A whole UTF-8 sequence: its lead byte, its continuation bytes, no overlong form.
    const size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
    bool whole = len > 0 && i + len <= s.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (whole && len == 3) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      whole = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
    }
    if (whole && len == 4) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      whole = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
    }
    if (whole && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      // A C1 control, escaped as JSON allows: the same character, and no terminal takes it
      // for the start of a sequence.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(s[i + 1]));
      out += esc;
      ++i;
      continue;
    }
    if (whole) {
      out.append(s, i, len);
      i += len - 1;
    } else {
      out += "\xEF\xBF\xBD";
    }
  }
  return out + "\"";
}

std::string box_text() {
  // The information box's own file part, in code page 1251 as the viewer holds it, shown
  // in UTF-8; the picture's names come from the file, so their controls are escaped.
  char text[500];
  file_properties(text);
  return escape_text(cp::cp1251_to_utf8(text), true) + "\n";
}

std::string json_text(const char* file) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "\"file_length\": %lu, \"format\": \"%s\", \"screen_height\": %d, "
                "\"charset\": %d, ",
                static_cast<unsigned long>(FileSize), f_format == 0 ? "new" : "old", int(f_ymax),
                int(f_nsym));
  std::string s = "{";
  if (file) s += "\"file\": " + json_string(file) + ", ";
  s += buf;
  s += "\"program\": " + json_string(cp::cp1251_to_utf8(f_program)) +
       ", \"picture_name\": " + json_string(cp::cp1251_to_utf8(f_name_r));
  std::snprintf(buf, sizeof buf, ", \"colours\": %d, \"commands\": %ld, \"stream_offset\": %lu}\n",
                int(f_num_color), long(f_numcom),
                static_cast<unsigned long>(Buffer_firstcmd - Buffer));
  return s + buf;
}

}  // namespace

Outcome outcome_of(const JobResult& r) {
  return r.status == kJobLost ? Outcome::lost : Outcome(r.status);
}

JobResult check_picture(const char* name) { return load(name); }

JobResult describe_picture(const char* name, InfoForm form) {
  JobResult r = load(name);
  if (outcome_of(r) != Outcome::done) return r;
  switch (form) {
    case InfoForm::box: r.text = box_text(); break;
    case InfoForm::json: r.text = json_text(nullptr); break;
    case InfoForm::json_line: r.text = json_text(name); break;
  }
  return r;
}

JobResult render_picture(const char* name, const RenderRequest& request) {
  JobResult r = load(name);
  if (outcome_of(r) != Outcome::done) return r;
  offscreen::ExportPlan plan;
  std::string error;
  if (!offscreen::plan_export(request.view, request.image, &plan, &error))
    return result(Outcome::unwritable, "cannot paint " + std::string(name) + ": " + error);
  try {
    const bool writes = !request.out.empty();
    const OutputFormat format = request.format;
    // The framebuffer is painted for a PNG image, and for a trace alone.
    std::optional<gdi::Framebuffer> fb;
    std::optional<gdi::SvgDevice> svg;
    std::optional<gdi::PdfDevice> pdf;
    if (!writes || format == OutputFormat::png) fb.emplace(plan.client_width, plan.client_height);
    if (writes && format == OutputFormat::svg) svg.emplace(plan.client_width, plan.client_height);
    if (writes && format == OutputFormat::pdf) pdf.emplace(plan.client_width, plan.client_height);
    gdi::TraceDevice calls;
    offscreen::ExportTargets targets{fb ? &*fb : nullptr, {}, {}};
    if (svg) targets.drawings.push_back(&*svg);
    if (pdf) targets.drawings.push_back(&*pdf);
    if (request.trace) targets.devices.push_back(&calls);
    const offscreen::Exported painted =
        offscreen::paint_export(request.view, request.image, plan, targets);
    if (request.trace) *request.trace = calls.text();
    if (!writes) return r;
    const offscreen::PictureTexts texts = offscreen::picture_texts();
    // A signal that stops the run meanwhile removes the temporary file of a regular output
    // (out::write_whole_file) and ends a wait on a FIFO or a device.
    bool written = false;
    switch (format) {
      case OutputFormat::png: {
        gdi::PngOptions png;
        png.transparent = painted.transparent;
        png.transparent_colour = painted.background;
        png.title = texts.name;
        png.software = texts.program;
        written = gdi::write_png(*fb, png, request.out, &error);
        break;
      }
      case OutputFormat::svg:
        svg->set_text(texts.name, texts.program);
        written = gdi::write_svg(*svg, request.out, &error);
        break;
      case OutputFormat::pdf:
        pdf->set_text(texts.name, texts.program);
        written = gdi::write_pdf(*pdf, request.out, &error);
        break;
    }
    if (!written) return result(Outcome::unwritable, error);  // names the file
  } catch (const std::bad_alloc&) {
    return result(Outcome::unwritable,
                  "cannot paint " + std::string(name) + " at " + std::to_string(plan.width) + "x" +
                      std::to_string(plan.height) + ": " + std::strerror(ENOMEM));
  }
  return r;
}
