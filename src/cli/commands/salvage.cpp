// rorezivi-cli salvage: the largest valid picture that a damaged file still holds; with
// -d, of every picture of a list of files and folders, into an output folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_walk.h"
#include "cli/export_args.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/output_guard.h"
#include "cli/output_plan.h"
#include "cli/picture_file.h"
#include "cli/picture_task.h"
#include "cli/quote_name.h"
#include "cli/standard_output.h"
#include "offscreen/offscreen.h"
#include "platform/output/output_file.h"
#include "zotext/zo_faults.h"
#include "zotext/zo_rescue.h"

namespace {

void salvage_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli salvage FILE -o GOOD.zo [--render OUT [view options]]\n"
               "       rorezivi-cli salvage FILE|DIR... -d OUTDIR [-j N]\n"
               "\n"
               "Writes to GOOD.zo the largest valid picture that FILE (- for standard input)\n"
               "still holds: its header (made sound, and said how, when it is not) and its\n"
               "commands up to the last complete valid one before the first fault. A valid\n"
               "FILE is copied unchanged. Tells on standard output what was kept and what was\n"
               "dropped (on standard error when GOOD.zo is standard output). GOOD.zo may not\n"
               "be FILE itself, under any name. When nothing could be kept (not a single\n"
               "command), nothing is written.\n"
               "\n"
               "With -d, every picture named or found (a DIR is searched as check searches\n"
               "it) is salvaged into OUTDIR under its path below DIR, or OUTDIR/NAME for a\n"
               "FILE named; one line per damaged file comes in path order after the run,\n"
               "then a summary line on standard error.\n"
               "\n"
               "  -o, --output GOOD.zo  the picture to write (- for standard output)\n"
               "  -d OUTDIR             salvage every picture into OUTDIR (see above)\n"
               "  -j, --jobs N          with -d: on N processes at once (default: every\n"
               "                        core, here %d)\n"
               "  --render OUT          also paint the rescued picture into OUT as\n"
               "                        'rorezivi-cli render GOOD.zo -o OUT' does, so that\n"
               "                        what was saved can be seen at once (GOOD.zo must\n"
               "                        be a file then, not a device or a FIFO), in the\n"
               "                        format OUT's name ends in:\n"
               "                        %s\n"
               "  -h, --help            show this help\n"
               "\n"
               "With --render, the view and export options of render are taken too:\n"
               "-W, --width PX; -H, --height PX; --size WxH (the window's client area,\n"
               "its margins kept); --background none|COLOUR; --format F (%s;\n"
               "else OUT's ending chooses); --aspect X:Y; --propor; --invers;\n"
               "--line-width N; --raster; --preset.\n"
               "\n"
               "exit status: 0 FILE was valid and is copied unchanged (with -d: every file),\n"
               "1 FILE was damaged and what it held is written (with -d: some file), 3\n"
               "nothing could be kept of FILE and nothing is written (with -d: of some file),\n"
               "2 bad arguments, a file that cannot be read or written, or an output that is\n"
               "the input\n",
               usable_cores(), output_format_list().c_str(), output_format_choices());
}

// Paints the rescued picture, written to `picture`, into `out` in `format` with the view
// and export options given.
int render_rescued(const char* picture, const char* out, ImageFormat format, const ExportArgs& e) {
  RenderRequest request;
  request.view = e.view;
  request.image = e.image;
  request.out = out;
  request.format = format;
  const JobResult r = render_picture(picture, request);
  if (outcome_of(r) == Outcome::done) return kExitOk;
  complain("salvage", "%s", r.text.c_str());
  return kExitUsage;
}

// What became of one file: its outcome (done: valid, copied; rescued; nothing_kept;
// unreadable; unwritable) and the report, one line per sentence, without the file's name
// in front of the first.
struct Salvaged {
  Outcome outcome = Outcome::done;
  std::vector<std::string> lines;
  std::string brief;    // the report in one line, for a run over many files
  bool memory = false;  // unreadable for want of memory: the tool's own message
};

// Writes to `output`, or when `at` is given to its name in a folder held open (as the
// shown name `output`), following nothing there.
Salvaged salvage_file(const char* name, const char* output, const out::FolderEntry* at = nullptr) {
  Salvaged s;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!read_source(name, Keep::all, bytes, error)) {
    s.outcome = Outcome::unreadable;
    s.brief = "cannot read: " + error;
    return s;
  }
  ZoRescue r;
  offscreen::Verdict check;
  try {
    r = zo_rescue(bytes);
    check = offscreen::check(r.bytes);
  } catch (const std::bad_alloc&) {
    s.outcome = Outcome::unreadable;
    s.brief = std::strerror(ENOMEM);
    s.memory = true;
    return s;
  }
  const std::string fault = "not a valid ZO picture: " + r.original.text;
  if (!check.valid || (!r.original.valid && r.commands == 0)) {
    s.outcome = Outcome::nothing_kept;
    s.brief = fault + "; nothing could be kept, nothing written";
    s.lines = {fault, "nothing could be kept (no valid command before the fault); nothing written"};
    return s;
  }
  if (!(at ? out::write_whole_file_at(*at, r.bytes, &error)
           : out::write_whole_file(output, r.bytes, &error))) {
    s.outcome = Outcome::unwritable;
    s.brief = error;
    return s;
  }
  auto n = [](auto v) { return std::to_string(v); };
  if (r.original.valid) {
    s.outcome = Outcome::done;
    s.lines = {"is a valid picture: copied unchanged (" + n(bytes.size()) + " bytes, " +
               n(r.commands) + (r.commands == 1 ? " command" : " commands") + ") to " +
               quote_name(output)};
    return s;
  }
  s.outcome = Outcome::rescued;
  s.lines.push_back(fault);
  for (const std::string& repair : r.repairs) s.lines.push_back("header: " + repair);
  std::string kept = "kept " + n(r.kept) + " of " + n(bytes.size()) + " bytes in place";
  if (r.changed) kept += " (" + n(r.changed) + " of them changed)";
  kept += " and " + n(r.commands) + (r.commands == 1 ? " command" : " commands") + "; dropped " +
          n(bytes.size() - r.kept) + " bytes";
  if (r.kept < bytes.size()) {
    kept += " from offset " + n(r.kept);
    if (zo_stream_fault(r.original.fault) && r.repairs.empty())
      kept += " (the command at the fault and all that follows it)";
  }
  s.lines.push_back(kept);
  s.lines.push_back("wrote " + quote_name(output) + " (" + n(r.bytes.size()) + " bytes)");
  s.brief = fault + "; kept " + n(r.commands) + (r.commands == 1 ? " command" : " commands") +
            ", wrote " + output;
  return s;
}

// OUTDIR/relative.
std::string output_name(const std::string& outdir, const std::string& relative) {
  return outdir.empty() || outdir.back() == '/' ? outdir + relative : outdir + "/" + relative;
}

int salvage_collection(const std::vector<const char*>& inputs, const std::string& outdir,
                       int workers) {
  const std::vector<CollectionEntry> entries = collect_pictures(inputs, outdir);
  std::vector<std::string> outputs(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].fault.empty()) continue;
    if (entries[i].path == "-") {
      complain_try_help("salvage", "standard input has no name to write it under; use -o");
      return kExitUsage;
    }
    outputs[i] = output_name(outdir, entries[i].relative);
  }
  OutputPlan plan;
  if (!plan_outputs("salvage", "salvaged", outdir, entries, outputs, &plan)) return kExitUsage;
  BatchReport how;
  how.command = "salvage";
  how.done_word = "valid, copied";
  return run_batch(
      entries, workers,
      [&](const CollectionEntry& e) {
        const size_t i = size_t(&e - entries.data());
        // Written by its name in its folder, opened again without following a link.
        std::string why;
        const out::FolderEntry at = open_planned(plan, i, outputs[i], e.path, &why);
        if (at.folder < 0) return JobResult{uint8_t(Outcome::unwritable), why};
        const Salvaged s = salvage_file(e.path.c_str(), outputs[i].c_str(), &at);
        ::close(at.folder);
        return JobResult{uint8_t(s.outcome), s.brief};
      },
      how);
}

}  // namespace

int cli_salvage(int argc, char** argv) {
  const char* output = nullptr;
  const char* outdir = nullptr;
  const char* render_to = nullptr;
  ExportArgs e;
  int workers = usable_cores();
  std::vector<Option> options = {
      {"-o", "--output", opt::text(&output), "needs a file name"},
      {"-d", nullptr, opt::path(&outdir), "needs a folder name"},
      jobs_option(&workers),
      {nullptr, "--render", opt::text(&render_to), "needs a file name"},
  };
  add_export_rows(options, &e);
  std::vector<const char*> names;
  const int status = read_arguments({.name = "salvage", .options = options, .usage = salvage_usage},
                                    argc, argv, names);
  if (status >= 0) return status;
  std::string why;
  if (!finish_export_args(&e, &why)) return complain_try_help("salvage", "%s", why.c_str());
  if (any_export_args(e) && !render_to)
    return complain_try_help("salvage", "the view and export options go with --render OUT");
  if (outdir) {
    if (output) return complain_try_help("salvage", "-o and -d do not go together");
    if (render_to) return complain_try_help("salvage", "--render goes with -o, not with -d");
    return salvage_collection(names, outdir, workers);
  }
  if (!output) return complain_try_help("salvage", "no output named (-o GOOD.zo or -d OUTDIR)");
  if (names.size() > 1)
    return complain_try_help("salvage",
                             "several files are salvaged into a folder: give -d "
                             "OUTDIR; extra: '%s'",
                             names[1]);
  const char* name = names[0];
  // The painting reads the rescued picture back from its file: a device or a FIFO would
  // give nothing back, or wait for ever.
  struct stat out_st {};
  if (render_to &&
      (!std::strcmp(output, "-") || (::stat(output, &out_st) == 0 && !S_ISREG(out_st.st_mode)))) {
    return complain_try_help("salvage", "--render needs the picture in a file (-o GOOD.zo)");
  }
  ImageFormat render_format = ImageFormat::png;
  std::string error;
  if (render_to && !choose_output_format(render_to, e.format_word, {}, &render_format, &error))
    return complain_try_help("salvage", "--render: %s", error.c_str());
  const char* painting =
      "is the damaged file or the rescued picture; choose another name for the painting";
  if (render_to && (refuse_overwrite("salvage", name, render_to, painting) ||
                    refuse_overwrite("salvage", output, render_to, painting)))
    return kExitUsage;
  if (refuse_overwrite(
          "salvage", name, output,
          "is the damaged file itself; it is never overwritten: choose another output"))
    return kExitUsage;
  const Salvaged s = salvage_file(name, output);
  switch (s.outcome) {
    case Outcome::unreadable:
      report_file(s.memory || names_standard_output(output) ? "salvage" : nullptr, name, "%s",
                  s.brief.c_str());
      return kExitUsage;
    case Outcome::unwritable:
      if (!(names_standard_output(output) && stdout_reader_gone()))
        complain("salvage", "%s", s.brief.c_str());
      return kExitUsage;
    default: break;
  }
  // When the picture goes to standard output the report is messages on standard error.
  const bool picture_out = names_standard_output(output);
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const std::string line =
        i == 0 ? quote_name(name) + (s.outcome == Outcome::done ? " " : ": ") + s.lines[i]
               : s.lines[i];
    if (picture_out) {
      complain("salvage", "%s", line.c_str());
    } else {
      std::printf("%s\n", line.c_str());
      stdout_note();
    }
  }
  switch (s.outcome) {
    case Outcome::nothing_kept: return kExitNothingKept;
    case Outcome::rescued:
      return render_to && render_rescued(output, render_to, render_format, e) != kExitOk
                 ? kExitUsage
                 : kExitInvalid;
    default: return render_to ? render_rescued(output, render_to, render_format, e) : kExitOk;
  }
}
