// The arguments of rorezivi-cli render: what to paint, how, and where it goes.
#pragma once
#include <string>
#include <vector>

#include "cli/collection_shard.h"
#include "cli/output_format.h"
#include "offscreen/export.h"

constexpr int kLargestSide = 8192;  // the longest side of a client area, in pixels

struct RenderArgs {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;         // -W, -H, --background: the image painted
  std::vector<const char*> inputs;        // pictures and folders ("-": standard input)
  const char* out = nullptr;              // -o: the image file of the one picture
  const char* outdir = nullptr;           // -d: the folder for every picture
  const char* format_word = nullptr;      // --format, when given
  ImageFormat format = ImageFormat::png;  // the output's format, as chosen
  int workers = 0;                        // -j; 0: not given
  bool trace = false;                     // the drawing calls go to standard output
  bool catalogue = false;                 // several inputs, one PDF of a page each
  bool update = false;                    // with -d: outputs not older than their input are kept
  bool json = false;                      // with -d: one JSON line per input on standard output
  bool keep_top = false;                  // with -d: each folder's outputs below its own name
  bool quiet = false;                     // -q: no messages, no summary, no progress line
  Shard shard;                            // with -d: the share of the collection to paint
  bool help = false;                      // --help: the usage text, nothing else
  bool one_line_error = false;            // the fault is told without the line to the help
};

// Reads the arguments after "render" into *args: every option's value within its limits,
// an image's size within its limits whatever follows from it, at least one input, -d only
// with what goes with it, and the output's format chosen (by --format or the output's
// name). Several inputs without -d are a catalogue, and need a PDF output. False with
// *error (a description, the offending argument quoted) otherwise.
bool parse_render_args(int argc, char** argv, RenderArgs* args, std::string* error);
