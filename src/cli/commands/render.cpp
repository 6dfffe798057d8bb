// rorezivi-cli render: paints a picture as the viewer shows it and writes it as PNG or SVG;
// with -d, every picture of a list of files and folders into an output folder.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_walk.h"
#include "cli/job_runner.h"
#include "cli/messages.h"
#include "cli/output_guard.h"
#include "cli/picture_task.h"
#include "cli/render_args.h"
#include "cli/standard_output.h"
#include "offscreen/offscreen.h"

namespace {

enum class Format { png, svg };

void usage(FILE* out) {
  std::fprintf(
      out,
      "usage: rorezivi-cli render FILE -o OUT.png|OUT.svg [options]\n"
      "       rorezivi-cli render FILE --trace [options]\n"
      "       rorezivi-cli render FILE|DIR... -d OUTDIR [-j N] [options]\n"
      "\n"
      "Paints FILE (\"-\" for standard input) as the viewer shows it in a client area\n"
      "of the given size: grey window background, then the picture.\n"
      "\n"
      "With -d, every picture named or found is painted the same way into OUTDIR: a\n"
      "DIR is searched, folders within it too, for files whose name ends in .zo (any\n"
      "case; links to folders are not followed), and each is written to OUTDIR under\n"
      "its path below DIR, with .png or .svg in place of .zo; a FILE named goes to\n"
      "OUTDIR/NAME.png (or .svg). Missing folders are made; two pictures that would\n"
      "write the same output are refused before anything is written. Each output is\n"
      "written whole or not at all. The outputs are the same whatever N is. One line\n"
      "per file that could not be painted comes in path order after the run, then a\n"
      "summary line on standard error; a progress line is shown meanwhile when\n"
      "standard error is a terminal.\n"
      "\n"
      "options:\n"
      "  -o OUT          write the client area to OUT: an SVG drawing when OUT ends in\n"
      "                  .svg (any case), else a PNG image\n"
      "  -d OUTDIR       write every picture into OUTDIR (see above)\n"
      "  -j, --jobs N    with -d: paint on N processes at once (default: every core,\n"
      "                  here %d)\n"
      "  --format F      png or svg: the output format, whatever OUT ends in; with -d,\n"
      "                  the format of every output (default png)\n"
      "  --size WxH      client area in pixels, 1..%d each (default 640x480)\n"
      "  --aspect X:Y    the display's pixel aspect ASPECTX:ASPECTY, 1..32767 (default 1:1)\n"
      "  --propor        picture area of 4:3 proportions, centred\n"
      "  --invers        inverse palette on white\n"
      "  --width N       line width in pixels, 1..200 (default 1)\n"
      "  --raster        characters in the raster font, as the raster-font menu item gives\n"
      "                  them with the picture shown (only where the raster font is allowed)\n"
      "  --preset        the presentation preset (F11) after a first paint; overrides the\n"
      "                  other view options\n"
      "  --trace         print the drawing calls of the (last) paint to standard output\n"
      "  --help          show this text\n"
      "\n"
      "exit status: 0 painted, 1 not a valid ZO picture (with -d: some file, the others\n"
      "are still written), 2 bad arguments, unreadable file or an output that could not\n"
      "be written\n",
      usable_cores(), kLargestSide);
}

// OUTDIR/relative with .png or .svg in place of a .zo ending (added to any other name).
std::string output_name(const std::string& outdir, const std::string& relative, bool svg) {
  std::string name = ends_in_zo(relative) ? relative.substr(0, relative.size() - 3) : relative;
  name += svg ? ".svg" : ".png";
  return outdir.empty() || outdir.back() == '/' ? outdir + name : outdir + "/" + name;
}

// Renders every picture of the list into outdir.
int render_collection(const std::vector<const char*>& inputs, const std::string& outdir, bool svg,
                      int workers, const offscreen::ViewOptions& view) {
  const std::vector<CollectionEntry> entries = collect_pictures(inputs);
  std::vector<std::string> outputs(entries.size());
  std::map<std::string, size_t> writer_of;
  std::set<std::string> folders;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].fault.empty()) continue;
    outputs[i] = output_name(outdir, entries[i].relative, svg);
    const auto [at, fresh] = writer_of.emplace(outputs[i], i);
    if (!fresh) {
      complain("render", "'%s' and '%s' would both be written to '%s'; nothing was written",
               entries[at->second].path.c_str(), entries[i].path.c_str(), outputs[i].c_str());
      return kExitUsage;
    }
    folders.insert(outputs[i].substr(0, outputs[i].rfind('/') + 1));
  }
  folders.insert(outdir);
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      complain("render", "cannot make the folder %s: %s", folder.c_str(), ec.message().c_str());
      return kExitUsage;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      complain("render", "cannot write into %s: %s", folder.c_str(), std::strerror(errno));
      return kExitUsage;
    }
  }
  BatchReport how;
  how.done_word = "rendered";
  return run_batch(
      entries, workers,
      [&](const CollectionEntry& e) {
        RenderRequest request;
        request.view = view;
        request.svg = svg;
        request.out = outputs[size_t(&e - entries.data())];
        return render_picture(e.path.c_str(), request);
      },
      how);
}

}  // namespace

int cli_render(int argc, char** argv) {
  RenderArgs args;
  std::string error;
  if (!parse_render_args(argc, argv, &args, &error))
    return complain_try_help("render", "%s", error.c_str());
  if (args.help) {
    usage(stdout);
    return kExitOk;
  }
  const offscreen::ViewOptions& view = args.view;
  const char* out = args.out;
  const char* format = args.format;
  const bool trace = args.trace;
  const int workers = args.workers ? args.workers : usable_cores();
  if (args.outdir)
    return render_collection(args.inputs, args.outdir, format && !std::strcmp(format, "svg"),
                             workers, view);

  const char* file = args.inputs[0];
  if (names_folder(file))
    return complain_try_help("render", "a folder is rendered with -d OUTDIR: '%s'", file);
  if (!out && !trace)
    return complain_try_help("render",
                             "nothing to do: give -o OUT.png, -o OUT.svg, --trace or -d OUTDIR");
  if (format && !out) return complain_try_help("render", "--format goes with -o or -d");
  const Format kind = format ? (!std::strcmp(format, "svg") ? Format::svg : Format::png)
                             : (out && names_svg(out) ? Format::svg : Format::png);

  if (out && refuse_overwrite("render", file, out,
                              "is the picture itself; it is never overwritten: choose another "
                              "output",
                              Over::regular_file))
    return kExitUsage;
  RenderRequest request;
  request.view = view;
  request.out = out ? out : "";
  request.svg = kind == Format::svg;
  std::string calls;
  if (trace) request.trace = &calls;
  const JobResult r = render_picture(file, request);
  switch (outcome_of(r)) {
    case Outcome::unreadable:
    case Outcome::lost: std::fprintf(stderr, "%s: %s\n", file, r.text.c_str()); return kExitUsage;
    case Outcome::invalid:
      // The same line as check prints for the file.
      std::printf("%s: %s\n", file, r.text.c_str());
      stdout_note();
      return kExitInvalid;
    case Outcome::unwritable:
      if (trace) std::fwrite(calls.data(), 1, calls.size(), stdout);
      std::fflush(stdout);
      stdout_note();
      if (!(request.out == "-" && stdout_reader_gone()))
        complain("render", "%s", r.text.c_str());  // names the file
      return kExitUsage;
    case Outcome::done: break;
  }
  if (trace) {
    std::fwrite(calls.data(), 1, calls.size(), stdout);
    stdout_note();
  }
  return kExitOk;
}
