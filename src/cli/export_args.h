// The view and export options that render, thumbnail and salvage --render share: how the
// picture is painted (the view) and onto what (the image's size, its background, its format).
#pragma once
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output_format.h"
#include "offscreen/export.h"
#include "platform/types.h"

struct ExportArgs {
  offscreen::ViewOptions view;
  offscreen::ExportOptions image;
  const char* format_word = nullptr;  // --format: a word of the table of formats
  const char* background = nullptr;   // --background: none or a colour
  bool propor = false, invers = false;
  int window_width = 0, window_height = 0;  // --size: the window's client area; 0: not given
};

// Whether a command takes --size WxH, the window's client area with its margins. thumbnail
// does not: its -s/--size is the side of the box, as the thumbnailer's callers give it.
enum class WindowSize { taken, not_taken };

// Appends the rows of the shared options, writing into *args, to a command's table.
void add_export_rows(std::vector<Option>& rows, ExportArgs* args,
                     WindowSize window = WindowSize::taken);

// After the options are read: the flags and the background into the view and the image, and
// the image's size planned. False with *error (the option and its value) otherwise.
bool finish_export_args(ExportArgs* args, std::string* error);

// Whether any of the shared options was given.
bool any_export_args(const ExportArgs& args);
