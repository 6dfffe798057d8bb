// Checks, describes and paints one picture file, as a result a worker can send back.
#include "cli/picture_task.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "cli/messages.h"
#include "cli/picture_file.h"
#include "cli/quote_name.h"
#include "picture/picture.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/pdf/pdf.h"
#include "platform/output/png.h"
#include "platform/output/svg.h"
#include "platform/output/trace.h"
#include "shell/dialogs.h"
#include "zotext/zo_faults.h"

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

// Loading a picture and planning its export at the request's size: done with *plan, or why
// not.
JobResult load_and_plan(const char* name, const RenderRequest& request,
                        offscreen::ExportPlan* plan) {
  JobResult r = load(name);
  if (outcome_of(r) != Outcome::done) return r;
  std::string error;
  if (!offscreen::plan_export(request.view, request.image, plan, &error))
    return result(Outcome::unwritable,
                  printed(catalogue::text("cannot paint %s: %s"), name, error.c_str()));
  return r;
}

std::string box_text() {
  // The information box's own file part, in code page 1251 as the viewer holds it, shown
  // in UTF-8. The picture's names come from the file: each is escaped on its own, in the
  // place of a marker byte that the rest of the text never holds, so that a newline in a
  // name cannot forge a line of the text while the text keeps its own.
  const char program_marker[] = "\x01";
  const char name_marker[] = "\x02";
  char text[500];
  file_properties(text, program_marker, name_marker);
  std::string shown, part;
  for (const char c : cp::cp1251_to_utf8(text)) {
    if (c != program_marker[0] && c != name_marker[0]) {
      part += c;
      continue;
    }
    shown += escape_text(part, true) +
             escape_text(cp::cp1251_to_utf8(c == program_marker[0] ? f_program : f_name_r));
    part.clear();
  }
  return shown + escape_text(part, true) + "\n";
}

// info --json's line of the loaded picture. The old format has no names: its program and
// picture name are null, and what the viewer shows in their place is kept in the *_shown
// keys.
std::string json_text(const char* file) {
  const bool named = f_format == 0;
  const std::string program = cp::cp1251_to_utf8(f_program);
  const std::string picture = cp::cp1251_to_utf8(f_name_r);
  char buf[200];
  std::snprintf(buf, sizeof buf,
                ", \"file_length\": %lu, \"format\": \"%s\", \"screen_height\": %d, "
                "\"charset\": %d, ",
                static_cast<unsigned long>(FileSize), named ? "new" : "old", int(f_ymax),
                int(f_nsym));
  std::string s = "{" + json_file_keys(file) + ", \"valid\": true, \"error\": null" + buf;
  s += "\"program\": " + (named ? json_string(program) : "null") +
       ", \"program_shown\": " + json_string(program) +
       ", \"picture_name\": " + (named ? json_string(picture) : "null") +
       ", \"picture_name_shown\": " + json_string(picture);
  std::snprintf(buf, sizeof buf, ", \"colours\": %d, \"commands\": %ld, \"stream_offset\": %lu}\n",
                int(f_num_color), long(f_numcom),
                static_cast<unsigned long>(Buffer_firstcmd - Buffer));
  return s + buf;
}

// The fault of the file just refused, as a JSON line says it.
JsonFault json_fault_of(const JobResult& r) {
  switch (outcome_of(r)) {
    case Outcome::invalid: return {zo_fault_kind(zo_fault).name, zo_fault_offset, r.text};
    case Outcome::lost: return {"lost", std::nullopt, r.text};
    case Outcome::unwritable: return {"unwritable", std::nullopt, r.text};
    default: return {"unreadable", std::nullopt, r.text};
  }
}

}  // namespace

Outcome outcome_of(const JobResult& r) {
  return r.status == kJobLost ? Outcome::lost : Outcome(r.status);
}

std::string json_line_of(const std::string& name, const JobResult& r, JsonKeys keys) {
  const Outcome o = outcome_of(r);
  const std::optional<bool> valid =
      o == Outcome::invalid ? std::optional<bool>(false) : std::nullopt;
  return json_fault_line(name, valid, json_fault_of(r), keys);
}

const char* outcome_word(Outcome o, const char* done_word) {
  switch (o) {
    case Outcome::done: return done_word;
    case Outcome::invalid: return "invalid";
    case Outcome::unreadable: return "unreadable";
    case Outcome::unwritable: return "unwritable";
    case Outcome::lost: return "lost";
    case Outcome::rescued: return "rescued";
    case Outcome::nothing_kept: return "nothing_kept";
    case Outcome::up_to_date: return "up_to_date";
  }
  return "lost";
}

std::string output_json_line(const std::string& input, const std::string& output,
                             const JobResult& r, const char* done_word) {
  const Outcome o = outcome_of(r);
  const bool fault = o != Outcome::done && o != Outcome::up_to_date;
  return json_output_line(input,
                          output.empty() ? std::nullopt : std::optional<std::string_view>(output),
                          outcome_word(o, done_word),
                          fault ? std::optional<JsonFault>(json_fault_of(r)) : std::nullopt);
}

JobResult check_picture(const char* name, bool json) {
  JobResult r = load(name);
  if (!json) return r;
  r.text = outcome_of(r) == Outcome::done ? json_valid_line(name)
                                          : json_line_of(name, r, JsonKeys::check);
  return r;
}

JobResult describe_picture(const char* name, InfoForm form) {
  JobResult r = load(name);
  if (outcome_of(r) != Outcome::done) {
    if (form == InfoForm::json) r.text = json_line_of(name, r, JsonKeys::info);
    return r;
  }
  r.text = form == InfoForm::box ? box_text() : json_text(name);
  return r;
}

JobResult render_picture(const char* name, const RenderRequest& request) {
  offscreen::ExportPlan plan;
  JobResult r = load_and_plan(name, request, &plan);
  if (outcome_of(r) != Outcome::done) return r;
  std::string error;
  try {
    const bool writes = !request.out.empty();
    const ImageFormat format = request.format;
    // The framebuffer is painted for a PNG image, and for a trace alone.
    std::optional<gdi::Framebuffer> fb;
    std::optional<gdi::SvgDevice> svg;
    std::optional<gdi::PdfDevice> pdf;
    if (!writes || format == ImageFormat::png) fb.emplace(plan.client_width, plan.client_height);
    if (writes && format == ImageFormat::svg) svg.emplace(plan.client_width, plan.client_height);
    if (writes && format == ImageFormat::pdf) pdf.emplace(plan.client_width, plan.client_height);
    gdi::TraceDevice calls;
    offscreen::Targets targets{fb ? &*fb : nullptr, {}, {}};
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
    // Into a folder held open (render -d) the output follows nothing at its name.
    const bool in_folder = request.out_folder >= 0;
    const out::FolderEntry at{request.out_folder, request.out_name, request.out};
    bool written = false;
    switch (format) {
      case ImageFormat::png: {
        gdi::PngOptions png;
        png.transparent = painted.transparent;
        png.transparent_colour = painted.background;
        png.title = texts.name;
        png.software = texts.program;
        written = in_folder ? gdi::write_png(*fb, png, at, &error)
                            : gdi::write_png(*fb, png, request.out, &error);
        break;
      }
      case ImageFormat::svg:
        svg->set_text(texts.name, texts.program);
        written = in_folder ? gdi::write_svg(*svg, at, &error)
                            : gdi::write_svg(*svg, request.out, &error);
        break;
      case ImageFormat::pdf:
        pdf->set_text(texts.name, texts.program);
        written = in_folder ? gdi::write_pdf(*pdf, at, &error)
                            : gdi::write_pdf(*pdf, request.out, &error);
        break;
    }
    if (!written) return result(Outcome::unwritable, error);  // names the file
  } catch (const std::bad_alloc&) {
    return result(Outcome::unwritable,
                  printed(catalogue::text("cannot paint %s at %dx%d: %s"), name, plan.width,
                          plan.height, std::strerror(ENOMEM)));
  }
  return r;
}

JobResult paint_pdf_page(const char* name, const RenderRequest& request,
                         std::unique_ptr<gdi::PdfDevice>* page, std::string* picture_name) {
  offscreen::ExportPlan plan;
  JobResult r = load_and_plan(name, request, &plan);
  if (outcome_of(r) != Outcome::done) return r;
  try {
    auto pdf = std::make_unique<gdi::PdfDevice>(plan.client_width, plan.client_height);
    offscreen::Targets targets{nullptr, {pdf.get()}, {}};
    offscreen::paint_export(request.view, request.image, plan, targets);
    const offscreen::PictureTexts texts = offscreen::picture_texts();
    pdf->set_text(texts.name, texts.program);
    *picture_name = texts.name;
    *page = std::move(pdf);
  } catch (const std::bad_alloc&) {
    return result(Outcome::unwritable,
                  printed(catalogue::text("cannot paint %s: %s"), name, std::strerror(ENOMEM)));
  }
  return r;
}
