// Reads the arguments of rorezivi-cli render by its table of options, then checks that they
// go together and chooses the output's format.
#include "cli/render_args.h"

#include <cstring>

#include "cli/batch_run.h"
#include "cli/export_args.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/standard_output.h"
#include "platform/catalogue.h"

// Turns the argument list into a RenderArgs in two stages: the option table fills the locals r and
// e, then the combinations are checked with the whole command line known, so the order of the
// options doesn't matter to these checks. The caller's *args gets the full result only at the end;
// a refusal by read_options sets just one_line_error there, and later refusals leave it untouched.
bool parse_render_args(int argc, char** argv, RenderArgs* args, std::string* error) {
  RenderArgs r;
  ExportArgs e;
  bool shard_given = false;
  // The rows hold pointers into r and e, so both must stay in place until read_options has run.
  std::vector<Option> options = {
      // short  long        value                                           said when missing
      {"-o", "--output", opt::path(&r.out), to_translate("needs a file name")},
      {"-d", nullptr, opt::path(&r.outdir), to_translate("needs a folder name")},
      jobs_option(&r.workers),
      {nullptr, "--trace", opt::flag(&r.trace)},
      {nullptr, "--update", opt::flag(&r.update)},
      {"-q", "--quiet", opt::flag(&r.quiet)},
      {nullptr, "--json", opt::flag(&r.json)},
      {nullptr, "--keep-top", opt::flag(&r.keep_top)},
      shard_option(&r.shard),
  };
  add_export_rows(options, &e);
  const Command command{
      .name = "render", .options = options, .none = to_translate("no picture file named")};
  Refusal refusal;
  switch (read_options(command, argc, argv, r.inputs, refusal)) {
    case Reading::go_on: break;
    case Reading::help:
      *args = RenderArgs{};
      // Help counts as success with every other field at its default, inputs included, so the
      // caller must test help before using the rest.
      args->help = true;
      return true;
    case Reading::refused:
      *error = refusal.text;
      args->one_line_error = refusal.one_line;
      return false;
  }
  // Judged by value: a shard whose n and k are both 1 counts as not given and passes without -d.
  shard_given = r.shard.n > 1 || r.shard.k > 1;
  auto refuse = [&](const std::string& what, const char* value = nullptr) {
    *error = what;
    if (value) *error += std::string(": '") + value + "'";
    return false;
  };
  // Must come before the copies below, which take over what it leaves in e.
  if (!finish_export_args(&e, error)) return false;
  r.view = e.view;
  r.image = e.image;
  r.format_word = e.format_word;
  if (r.outdir) {
    if (r.out) return refuse(catalogue::text("-o and -d do not go together"));
    if (r.trace) return refuse(catalogue::text("--trace goes with one picture, not with -d"));
    for (const char* name : r.inputs)
      if (!std::strcmp(name, "-"))
        return refuse(
            catalogue::text("standard input has no name to write it under; use -o with it"));
    // Without --format the outputs keep the default, png.
    if (r.format_word) r.format = output_format_named(r.format_word)->format;
  } else {
    // Several pictures go into a folder, or into one PDF of a page each.
    if (r.inputs.size() > 1 &&
        !(r.out && choose_output_format(r.out, r.format_word, {}, &r.format, error) &&
          r.format == ImageFormat::pdf))
      return refuse(
          catalogue::text("several pictures are written into a folder: give -d OUTDIR; extra"),
          r.inputs[1]);
    // Several inputs get this far only with -o and a PDF format: two pictures with --format pdf
    // make a catalogue, one picture doesn't.
    r.catalogue = r.inputs.size() > 1;
    if (r.catalogue && r.trace) return refuse(catalogue::text("--trace goes with one picture"));
    if (r.update) return refuse(catalogue::text("--update goes with -d OUTDIR"));
    if (r.json) return refuse(catalogue::text("--json goes with -d OUTDIR"));
    if (r.keep_top) return refuse(catalogue::text("--keep-top goes with -d OUTDIR"));
    if (shard_given) return refuse(catalogue::text("--shard goes with -d OUTDIR"));
    if (r.format_word && !r.out) return refuse(catalogue::text("--format goes with -o or -d"));
    // A picture on standard output leaves no room for the drawing calls.
    if (r.trace && r.out && names_standard_output(r.out))
      return refuse(catalogue::text("--trace and -o - would both write to standard output"));
    // On failure choose_output_format has the message in *error. Without -o the format stays png.
    if (r.out && !choose_output_format(r.out, r.format_word, {}, &r.format, error)) return false;
  }
  *args = r;
  return true;
}
