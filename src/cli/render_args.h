// The arguments of rorezivi-cli render: what to paint, how, and where it goes.
#pragma once
#include <string>
#include <vector>

#include "offscreen/export.h"

constexpr int kLargestSide = 8192;  // the longest side of a client area, in pixels

struct RenderArgs {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;   // -W, -H, --background: the image painted
  std::vector<const char*> inputs;  // pictures and folders ("-": standard input)
  const char* out = nullptr;        // -o: the image file of the one picture
  const char* outdir = nullptr;     // -d: the folder for every picture
  const char* format = nullptr;     // --format: "png", "svg" or "pdf"
  int workers = 0;                  // -j; 0: not given
  bool trace = false;               // the drawing calls go to standard output
  bool help = false;                // --help: the usage text, nothing else
};

// Reads the arguments after "render" into *args: every option's value within its limits,
// an image's size within its limits whatever follows from it, at least one input, and -d
// only with what goes with it. False with *error (a description, the offending argument
// quoted) otherwise.
bool parse_render_args(int argc, char** argv, RenderArgs* args, std::string* error);
