// The outputs of a folder command that writes (render -d, salvage -d), planned before
// anything is written: each placed below the output folder held open (output_place.h), and
// refused, with its input and output named, when it would go through a link, replace an
// input or land on the file of another input through an alias of its folder.
#pragma once
#include <string>
#include <vector>

#include "cli/collection_walk.h"
#include "cli/output_place.h"
#include "platform/output/output_file.h"

struct OutputPlan {
  int top = -1;                        // the output folder, held open
  std::vector<std::string> relatives;  // each output's path below it
  std::vector<OutputPlace> places;
  std::vector<std::string> refusals;  // why an output is not written; empty: it is

  OutputPlan() = default;
  OutputPlan(const OutputPlan&) = delete;
  OutputPlan& operator=(const OutputPlan&) = delete;
  ~OutputPlan();
};

// Plans outputs[i] (a path below outdir) for every entry without a fault. `being` is the
// refusal of an output that is one of the inputs, a format of the output and the input
// marked with to_translate ("%s is a picture being rendered; ..."). False after telling why on
// standard error, nothing written, when two entries have one output name, or the output
// folder cannot be made or written into; otherwise each output that cannot be written has
// its refusal and the others are written.
bool plan_outputs(const char* command, const char* being, const std::string& outdir,
                  const std::vector<CollectionEntry>& entries,
                  const std::vector<std::string>& outputs, OutputPlan* plan);

// Whether the planned output i may be left as it is (render -d --update): the plan would
// write it, and a regular file already stands there, not older than `input`. An output the
// plan refuses is never up to date, so it is refused as it is without --update.
bool planned_up_to_date(const OutputPlan& plan, size_t i, const std::string& input);

// Opens the folder of the planned output i again when it is written, following nothing on
// the way: the name to write there with out::write_whole_file_at (shown as `output`), or a
// folder of -1 and *why: the plan's refusal of it, or what failed now, naming the output and
// `input`. The caller closes the folder.
out::FolderEntry open_planned(const OutputPlan& plan, size_t i, const std::string& output,
                              const std::string& input, std::string* why);
