// The work done on one picture file by check, info and render: the only place where the
// command-line tool loads a picture and paints it. Each returns what became of the file as
// a JobResult, so that it can run in a worker process as well as here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cli/job_runner.h"
#include "cli/json_lines.h"
#include "cli/output_format.h"
#include "offscreen/export.h"
#include "platform/output/pdf/pdf.h"

// What became of one file (JobResult::status).
enum class Outcome : uint8_t {
  done = 0,    // text: the output, if the task has one
  invalid,     // text: "not a valid ZO picture: ..."
  unreadable,  // text: "cannot read: ..."
  unwritable,  // text: "cannot write OUT: ..."
  lost,        // text: why the worker gave no result (kJobLost)
  // salvage: the file was damaged and what it held is written (text: the report line), or
  // nothing could be kept (text: why)
  rescued,
  nothing_kept,
  up_to_date,  // render -d --update: the output is not older than the file; left as it is
};
Outcome outcome_of(const JobResult& r);

// Validates the file. With `json` the text is the file's line of check --json, whatever
// the outcome (json_lines.h).
JobResult check_picture(const char* name, bool json = false);

enum class InfoForm { box, json };
// The file's summary: the information box's text, or the file's line of info --json (for
// any outcome: the text of an invalid or unreadable file is its line too). The text ends in
// a newline.
JobResult describe_picture(const char* name, InfoForm form);

// The JSON line, as check --json (or info --json) writes it, of a result that is no
// description: a file that could not be read or is not valid, a job lost with its worker.
std::string json_line_of(const std::string& name, const JobResult& r, JsonKeys keys);

// The word of an outcome in a JSON line: `done_word` for done ("rendered"), else "invalid",
// "unreadable", "unwritable", "lost", "rescued", "nothing_kept" or "up_to_date".
const char* outcome_word(Outcome o, const char* done_word);

// The line of render -d --json for one input (json_output_line): its output (none when
// empty), its outcome and its fault. Made where the file was painted, so that an invalid
// file's line has the fault's kind and offset.
std::string output_json_line(const std::string& input, const std::string& output,
                             const JobResult& r, const char* done_word);

struct RenderRequest {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;  // the image's size and background
  std::string out;                 // the file to write; none when empty
  int out_folder = -1;             // when given: `out` is written as `out_name` in this
  std::string out_name;            // folder, following nothing there (out::write_whole_file_at)
  ImageFormat format = ImageFormat::png;
  std::string* trace = nullptr;  // the drawing calls of the last paint, when given
};
// Paints the file and writes the output whole or not at all, with the picture's name and
// program (new header form) in its metadata.
JobResult render_picture(const char* name, const RenderRequest& request);

// Paints the file as render_picture paints a PDF, into *page instead of a file, and gives
// the picture's name (UTF-8; empty for the old header form) in *picture_name: a page of a
// catalogue of many pictures.
JobResult paint_pdf_page(const char* name, const RenderRequest& request,
                         std::unique_ptr<gdi::PdfDevice>* page, std::string* picture_name);
