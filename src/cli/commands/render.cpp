// rorezivi-cli render: paints a picture as the viewer shows it and writes it in a format;
// with -d, every picture of a list of files and folders into an output folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_shard.h"
#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/keep_top.h"
#include "cli/messages.h"
#include "cli/output_format.h"
#include "cli/output_guard.h"
#include "cli/output_plan.h"
#include "cli/pdf_catalogue.h"
#include "cli/picture_task.h"
#include "cli/render_args.h"
#include "cli/standard_output.h"
#include "offscreen/export.h"
#include "platform/catalogue.h"
#include "platform/output/output_file.h"

namespace {

// Paints pictures in one of three ways, chosen after the arguments are parsed: a collection into
// an output folder, a catalogue of pages in one PDF, or a single picture to a file, standard
// output or a trace. The collection way fixes all output names and checks them as a plan before
// run_batch paints anything; its callbacks find their output by the entry's place in the list. The
// single way makes one request and turns its outcome into messages and an exit status. Both hand
// the painting to render_picture.
void usage(FILE* out) {
  std::fprintf(
      out,
      catalogue::text(
          "usage: rorezivi-cli render FILE -o OUT [options]\n"
          "       rorezivi-cli render FILE|DIR... -o OUT.pdf [options]\n"
          "       rorezivi-cli render FILE --trace [options]\n"
          "       rorezivi-cli render FILE|DIR... -d OUTDIR [-j N] [--update] [--shard K/N]\n"
          "                           [--json] [--keep-top] [options]\n"
          "\n"
          "Paints FILE (\"-\" for standard input) as the viewer paints it: with -W or -H\n"
          "the picture area alone at that size, without the window's margins; otherwise\n"
          "the viewer's client area of --size, grey window background and all.\n"
          "\n"
          "OUT is written in the format its name ends in, in any case:\n"
          "  %s\n"
          "Another ending is refused before anything is painted. OUT of - (standard\n"
          "output), a device or a FIFO is a PNG image unless --format says otherwise.\n"
          "Several FILEs or DIRs with one PDF OUT make a catalogue: one page per picture\n"
          "in the order of -d's walk, each titled with its file and picture name, and an\n"
          "outline of the pages (PNG and SVG hold one picture).\n"
          "\n"
          "With -d, every picture named or found is painted the same way into OUTDIR: a\n"
          "DIR is searched, folders within it too, for files whose name ends in .zo (any\n"
          "case; links to folders are not followed), and each is written to OUTDIR under\n"
          "its path below DIR, with the format's ending in place of .zo; a FILE named goes\n"
          "to OUTDIR/NAME and the format's ending. Missing folders are made; two pictures\n"
          "that would write the same output are refused before anything is written. Each\n"
          "output is written whole or not at all. The outputs are the same whatever N is.\n"
          "One line per file that could not be painted comes in path order after the run,\n"
          "then a summary line on standard error; a progress line is shown meanwhile when\n"
          "standard error is a terminal. Every message goes to standard error.\n"
          "\n"
          "options:\n"
          "  -o, --output OUT  write the image to OUT\n"
          "  -d OUTDIR         write every picture into OUTDIR (see above)\n"
          "  -j, --jobs N      with -d: paint on N processes at once (default: every\n"
          "                    core, here %d)\n"
          "  --update          with -d: leave an output that is not older than its\n"
          "                    picture as it is, and count it as up to date\n"
          "  --shard K/N       with -d: paint only share K of N of the pictures, chosen\n"
          "                    by a hash of each path below its DIR, the same everywhere\n"
          "  --keep-top        with -d: each DIR's outputs below OUTDIR/NAME, NAME the\n"
          "                    last name in DIR's path (two DIRs of one NAME are\n"
          "                    refused); a FILE's stay in OUTDIR\n"
          "  --json            with -d: one JSON object per input on standard output, in\n"
          "                    path order: input, output, status and fault (see\n"
          "                    rorezivi-cli(1)), and no lines of faults\n"
          "  -q, --quiet       tell no faults, no summary and no progress: only the\n"
          "                    exit status tells\n"
          "  --format F        %s: the output format, whatever OUT ends in;\n"
          "                    with -d, the format of every output (default png)\n"
          "  -W, --width PX    the image's width, 1..%d; alone, the height follows the\n"
          "                    picture's 4:3 proportions on the display of --aspect\n"
          "  -H, --height PX   the image's height, 1..%d; alone, the width follows;\n"
          "                    with both, the picture is fitted inside and centred on\n"
          "                    its background\n"
          "  --size WxH        the window's client area instead, 1..%d each, margins\n"
          "                    included (default 640x480)\n"
          "  --background B    none (or transparent): colour 0 (the background) left\n"
          "                    transparent; #rgb, #rrggbb, rgb(R,G,B) or a CSS colour\n"
          "                    name in any case: colour 0 in that colour (default: as\n"
          "                    painted)\n"
          "  --aspect X:Y      the display's pixel aspect ASPECTX:ASPECTY, 1..32767 each\n"
          "                    (default 1:1)\n"
          "  --propor          picture area of 4:3 proportions, centred (always with -W\n"
          "                    or -H)\n"
          "  --invers          inverse palette on white\n"
          "  --line-width N    line width in pixels, 1..200 (default 1)\n"
          "  --raster          characters in the raster font, as the raster-font menu item\n"
          "                    gives them with the picture shown (only where the raster\n"
          "                    font is allowed)\n"
          "  --preset          the presentation preset (F11) after a first paint; overrides\n"
          "                    the other view options\n"
          "  --trace           print the drawing calls of the (last) paint to standard\n"
          "                    output (not with -o -)\n"
          "  -h, --help        show this text\n"
          "\n"
          "exit status: 0 painted (with -d: or up to date), 1 not a valid ZO picture (with\n"
          "-d: some file, the others are still written), 2 bad arguments, unreadable file\n"
          "or an output that could not be written\n"),
      output_format_list().c_str(), usable_cores(), output_format_choices(),
      offscreen::kLargestExportSide, offscreen::kLargestExportSide, kLargestSide);
}

// OUTDIR/relative with the format's ending in place of a .zo ending (added to any other
// name).
std::string output_name(const std::string& outdir, const std::string& relative,
                        ImageFormat format) {
  // The three characters cut off include the dot, so the format's ending must bring its own. For
  // PNG, `a/b.zo` becomes `a/b` and then `a/b.png`, while `notes.txt` keeps its whole name and
  // becomes `notes.txt.png`.
  std::string name = ends_in_zo(relative) ? relative.substr(0, relative.size() - 3) : relative;
  name += output_format(format).extensions[0];
  // The test for an empty folder must come first, as back() may not be called on an empty string.
  // `out` and `out/` both lead to `out/b.png`, and an empty folder leaves the relative name as it
  // is.
  return outdir.empty() || outdir.back() == '/' ? outdir + name : outdir + "/" + name;
}

// Renders every picture of the list into outdir.
int render_collection(const RenderArgs& args, int workers) {
  const std::string outdir = args.outdir;
  std::vector<std::string> kept;
  // `kept` stays empty without --keep-top. The names are settled before the walk, so two DIRs of
  // one name are refused before any folder is searched.
  if (args.keep_top && !keep_top_names("render", args.inputs, &kept)) return kExitUsage;
  // OUTDIR is handed to the walk as the folder to leave out, so that an OUTDIR lying inside a DIR
  // is not searched for pictures.
  const std::vector<CollectionEntry> entries =
      take_shard(collect_pictures(args.inputs, args.outdir), args.shard);
  // outputs[i] belongs to entries[i] throughout. Neither list may be reordered or resized after
  // this, since the callbacks below go from one to the other by index.
  std::vector<std::string> outputs(entries.size());
  // An entry with a fault has nothing to paint: its output stays empty, but it keeps its place so
  // that the indexes still agree.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].fault.empty())
      outputs[i] = output_name(outdir, output_relative(entries[i], kept), args.format);
  OutputPlan plan;
  // Outputs that cannot go together are refused here for the whole list, before the first picture
  // is painted.
  if (!plan_outputs("render", "rendered", outdir, entries, outputs, &plan)) return kExitUsage;
  BatchReport how;
  how.command = "render";
  how.done_word = "rendered";
  how.quiet = args.quiet;
  if (args.json) {
    how.json = JsonKeys::check;
    how.json_after_task = true;
    // The index is worked out from the entry's address: the fourth entry lies 3 elements after
    // entries.data(), so it finds outputs[3]. This holds only while the callback is given a
    // reference to the element in `entries`; a copy would give a meaningless index.
    how.json_line = [&](const CollectionEntry& e, const JobResult& r) {
      return output_json_line(e.path, outputs[size_t(&e - entries.data())], r, "rendered");
    };
  }
  // Without --update this callback stays unset, and no output is compared with its picture.
  if (args.update)
    how.up_to_date = [&](const CollectionEntry& e) {
      return planned_up_to_date(plan, size_t(&e - entries.data()), e.path);
    };
  return run_batch(
      entries, workers,
      [&](const CollectionEntry& e) {
        RenderRequest request;
        request.view = args.view;
        request.image = args.image;
        request.format = args.format;
        const size_t i = size_t(&e - entries.data());
        // Written by its name in its folder, opened again without following a link, so that
        // a link planted since the output was placed is not followed either.
        std::string why;
        const out::FolderEntry at = open_planned(plan, i, outputs[i], e.path, &why);
        // No folder was opened in this case, so there is nothing to close; the reason becomes the
        // result of this one entry and the other entries go on.
        if (at.folder < 0) return JobResult{uint8_t(Outcome::unwritable), why};
        request.out = outputs[i];
        // The request borrows the open folder, so the descriptor must stay open until
        // render_picture returns. It is closed right after that, whatever the outcome, or a long
        // run would use up the process's descriptors.
        request.out_folder = at.folder;
        request.out_name = at.name;
        JobResult r = render_picture(e.path.c_str(), request);
        ::close(at.folder);
        return r;
      },
      how);
}

}  // namespace

int cli_render(int argc, char** argv) {
  RenderArgs args;
  std::string error;
  if (!parse_render_args(argc, argv, &args, &error)) {
    // The parser tells through one_line_error whether its message stands alone or is followed by
    // the hint at the help.
    if (!args.one_line_error) return complain_try_help("render", "%s", error.c_str());
    complain("render", "%s", error.c_str());
    return kExitUsage;
  }
  if (args.help) {
    usage(stdout);
    return kExitOk;
  }
  if (args.quiet) be_quiet();
  const char* out = args.out;
  const bool trace = args.trace;
  // Zero workers means that no number was given.
  const int workers = args.workers ? args.workers : usable_cores();
  // The collection is dealt with first, as the checks below look at the first input alone and
  // would refuse a folder that is quite right with -d.
  if (args.outdir) return render_collection(args, workers);

  const char* file = args.inputs[0];
  // A single folder with a PDF output becomes a catalogue as well, even if it holds one picture.
  // With --trace it does not, and falls to the refusal below.
  if (args.catalogue || (names_folder(file) && out && args.format == ImageFormat::pdf && !trace))
    return render_catalogue(args);
  // What reaches this line is a folder without a PDF to hold its pages, such as `DIR -o x.png`, or
  // a folder with --trace.
  if (names_folder(file))
    return complain_try_help("render", catalogue::text("a folder is rendered with -d OUTDIR: '%s'"),
                             file);
  if (!out && !trace)
    return complain_try_help("render", "%s",
                             catalogue::text("nothing to do: give -o OUT, --trace or -d OUTDIR"));

  if (out && refuse_overwrite("render", file, out,
                              "is the picture itself; it is never overwritten: choose another "
                              "output",
                              Over::regular_file))
    return kExitUsage;
  // When standard output carries the picture, nothing else may go there: every line is a
  // message on standard error, after the tool's and the command's names.
  const bool picture_out = out && names_standard_output(out);
  RenderRequest request;
  request.view = args.view;
  request.image = args.image;
  // With --trace alone there is no output name, and the request carries an empty one.
  request.out = out ? out : "";
  request.format = args.format;
  std::string calls;
  // The request keeps a pointer to `calls`, which therefore has to outlive the painting. Without
  // --trace the pointer is left as the request sets it.
  if (trace) request.trace = &calls;
  const JobResult r = render_picture(file, request);
  switch (outcome_of(r)) {
    case Outcome::invalid:
      // The words check prints for the file, told as a message.
      report_file("render", file, "%s", r.text.c_str());
      return kExitInvalid;
    case Outcome::unwritable:
      // The picture was painted although it could not be written, so the trace asked for is still
      // printed. It is flushed before the complaint, which keeps the two in order when both
      // streams go to one terminal.
      if (trace) std::fwrite(calls.data(), 1, calls.size(), stdout);
      std::fflush(stdout);
      stdout_note();
      // Silence is kept only when the picture itself went to standard output and its reader has
      // gone; a file that cannot be written is told even if the reader of the trace has left.
      if (!(picture_out && stdout_reader_gone()))
        complain("render", "%s", r.text.c_str());  // names the file
      return kExitUsage;
    case Outcome::done: break;
    default:  // unreadable, lost
      report_file("render", file, "%s", r.text.c_str());
      return kExitUsage;
  }
  // Reached only when the painting is done; an invalid or unreadable file has returned above
  // without a trace.
  if (trace) {
    std::fwrite(calls.data(), 1, calls.size(), stdout);
    // Noted straight after the write, so that a failure to print the trace is not lost although
    // this function returns kExitOk.
    stdout_note();
  }
  return kExitOk;
}
