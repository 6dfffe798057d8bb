// The work done on one picture file by check, info and render: the only place where the
// command-line tool loads a picture and paints it. Each returns what became of the file as
// a JobResult, so that it can run in a worker process as well as here.
#pragma once
#include <cstdint>
#include <string>

#include "cli/job_runner.h"
#include "cli/output_format.h"
#include "offscreen/export.h"

// What became of one file (JobResult::status).
enum class Outcome : uint8_t {
  done = 0,    // text: the output, if the task has one
  invalid,     // text: "not a valid ZO picture: ..."
  unreadable,  // text: "cannot read: ..."
  unwritable,  // text: "cannot write OUT: ..."
  lost,        // text: why the worker gave no result (kJobLost)
};
Outcome outcome_of(const JobResult& r);

// Validates the file.
JobResult check_picture(const char* name);

enum class InfoForm { box, json, json_line };
// The file's summary: the information box's text, one JSON object, or one JSON object with
// the file's name first ("file"), for a line of JSON Lines. The text ends in a newline.
JobResult describe_picture(const char* name, InfoForm form);

struct RenderRequest {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;  // the image's size and background
  std::string out;                 // the file to write; none when empty
  OutputFormat format = OutputFormat::png;
  std::string* trace = nullptr;  // the drawing calls of the last paint, when given
};
// Paints the file and writes the output whole or not at all, with the picture's name and
// program (new header form) in its metadata.
JobResult render_picture(const char* name, const RenderRequest& request);
