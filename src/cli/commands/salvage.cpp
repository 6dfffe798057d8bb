// rorezivi-cli salvage: the largest valid picture that a damaged file still holds; with
// -d, of every picture of a list of files and folders, into an output folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_walk.h"
#include "cli/export_args.h"
#include "cli/json_lines.h"
#include "cli/keep_top.h"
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
#include "platform/catalogue.h"
#include "platform/output/output_file.h"
#include "zotext/zo_faults.h"
#include "zotext/zo_rescue.h"

namespace {

// Recovers the usable part of damaged ZO pictures, either one file into one output or a whole
// collection into a folder. cli_salvage settles the arguments first and then takes one of two
// paths: with an output folder, salvage_collection fixes all output names and gives run_batch a
// task for one entry; otherwise cli_salvage turns the result for its single file into messages, an
// exit status and an optional painting. Both paths meet in salvage_file, which reads, rescues,
// checks and writes in that order. It prints nothing itself but returns its report in a long and a
// one-line form, so each path can tell it in its own way.
void salvage_usage(FILE* out) {
  std::fprintf(
      out,
      catalogue::text(
          "usage: rorezivi-cli salvage FILE -o GOOD.zo [--render OUT [view options]]\n"
          "       rorezivi-cli salvage FILE|DIR... -d OUTDIR [-j N] [--json] [--keep-top]\n"
          "\n"
          "Writes to GOOD.zo the largest valid picture that FILE (- for standard input)\n"
          "still holds: its header (made sound, and said how, when it is not) and its\n"
          "commands up to the last complete valid one before the first fault. A valid\n"
          "FILE is copied unchanged. Tells on standard error what was kept and what was\n"
          "dropped, each line naming FILE. GOOD.zo may not be FILE itself, under any\n"
          "name. When nothing could be kept (not a single command, and no sound header\n"
          "that stands alone), nothing is written.\n"
          "\n"
          "With -d, every picture named or found (a DIR is searched as check searches\n"
          "it) is salvaged into OUTDIR under its path below DIR, or OUTDIR/NAME for a\n"
          "FILE named; one line per damaged file comes on standard error in path order\n"
          "after the run, then a summary line.\n"
          "\n"
          "  -o, --output GOOD.zo  the picture to write (- for standard output)\n"
          "  -d OUTDIR             salvage every picture into OUTDIR (see above)\n"
          "  -j, --jobs N          with -d: on N processes at once (default: every\n"
          "                        core, here %d)\n"
          "  --json                with -d: one JSON object per input on standard\n"
          "                        output: input, output, status and fault (see\n"
          "                        rorezivi-cli(1)), and no lines of faults\n"
          "  --keep-top            with -d: each DIR's pictures below OUTDIR/NAME, NAME\n"
          "                        the last name in DIR's path, as render -d does\n"
          "  -q, --quiet           tell nothing but usage errors: only the exit status\n"
          "                        tells\n"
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
          "the input\n"),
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
  // The painting starts from the file just written, so the write must have succeeded before this
  // is called. A failure here gives status 2 but leaves the rescued picture in place.
  const JobResult r = render_picture(picture, request);
  if (outcome_of(r) == Outcome::done) return kExitOk;
  complain("salvage", "%s", r.text.c_str());
  return kExitUsage;
}

// What became of one file: its outcome (done: valid, copied; rescued; nothing_kept;
// unreadable; unwritable) and the report, one line per sentence, without the file's name
// in front of the first.
struct Salvaged {
  // Starts as done, but every return of salvage_file sets it or follows a line that did.
  Outcome outcome = Outcome::done;
  // Filled for done, rescued and nothing_kept. It stays empty for unreadable and unwritable, where
  // the caller tells brief instead.
  std::vector<std::string> lines;
  // Stays empty for a valid picture that was copied, since only lines describes that case.
  std::string brief;               // the report in one line, for a run over many files
  bool memory = false;             // unreadable for want of memory: the tool's own message
  // Without a value when the file was valid and its copy was written. The offset inside is set
  // only for a fault found in the picture, not for a failed read or write.
  std::optional<JsonFault> fault;  // what was wrong, for a JSON line
};

// Writes to `output`, or when `at` is given to its name in a folder held open (as the
// shown name `output`), following nothing there.
Salvaged salvage_file(const char* name, const char* output, const out::FolderEntry* at = nullptr) {
  Salvaged s;
  std::vector<uint8_t> bytes;
  std::string error;
  // A failed read ends here, before the output is touched.
  if (!read_source(name, Keep::all, bytes, error)) {
    s.outcome = Outcome::unreadable;
    s.brief = "cannot read: " + error;
    s.fault = JsonFault{"unreadable", std::nullopt, s.brief};
    return s;
  }
  ZoRescue r;
  offscreen::Verdict check;
  // Running out of memory while rescuing or checking becomes the outcome of this one file, not an
  // exception that leaves the function. Nothing has been written yet at this point.
  try {
    r = zo_rescue(bytes);
    // The check runs on the rescued bytes, not on the input, so a result that does not pass as a
    // valid picture is never written.
    check = offscreen::check(r.bytes);
  } catch (const std::bad_alloc&) {
    s.outcome = Outcome::unreadable;
    s.brief = std::strerror(ENOMEM);
    s.fault = JsonFault{"unreadable", std::nullopt, s.brief};
    s.memory = true;
    return s;
  }
  const std::string fault = "not a valid ZO picture: " + r.original.text;
  if (!r.original.valid)
    s.fault = JsonFault{zo_fault_kind(r.original.fault).name, r.original.offset, fault};
  // A sound header whose first command is already wrong is kept alone: it is a valid
  // picture without commands. A header that had to be mended keeps nothing on its own.
  const bool header_alone = zo_stream_fault(r.original.fault) && r.repairs.empty();
  // Three cases with a damaged input and a rescue that passes the check: no command and an
  // untouched header before a fault in the commands is written; no command and one header repair
  // is not; three commands and one header repair is written. A rescue that fails the check is
  // dropped whatever it holds.
  if (!check.valid || (!r.original.valid && r.commands == 0 && !header_alone)) {
    s.outcome = Outcome::nothing_kept;
    s.brief = fault + "; nothing could be kept, nothing written";
    s.lines = {fault, "nothing could be kept (no valid command before the fault); nothing written"};
    return s;
  }
  // With an entry given, the write goes through the open folder and `output` serves only for the
  // messages; without one, `output` is the path that is written.
  if (!(at ? out::write_whole_file_at(*at, r.bytes, &error)
           : out::write_whole_file(output, r.bytes, &error))) {
    s.outcome = Outcome::unwritable;
    s.brief = error;
    // Replaces the picture's own fault set above, because the result carries a single fault and
    // here the failed write is the one to tell.
    s.fault = JsonFault{"unwritable", std::nullopt, error};
    return s;
  }
  auto n = [](auto v) { return std::to_string(v); };
  // The outcome follows the input's own verdict: a valid one counts as copied, and whatever else
  // got as far as being written counts as rescued.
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
  // For 1000 bytes of which 640 are kept with 12 commands, and a sound header, the line becomes
  // "kept 640 of 1000 bytes in place and 12 commands; dropped 360 bytes from offset 640 (the
  // command at the fault and all that follows it)".
  std::string kept = "kept " + n(r.kept) + " of " + n(bytes.size()) + " bytes in place";
  if (r.changed) kept += " (" + n(r.changed) + " of them changed)";
  // The subtraction needs r.kept to be no larger than the input; a larger value would wrap round
  // to a huge count.
  kept += " and " + n(r.commands) + (r.commands == 1 ? " command" : " commands") + "; dropped " +
          n(bytes.size() - r.kept) + " bytes";
  // When every byte is kept the line ends with "dropped 0 bytes", and no offset is told.
  if (r.kept < bytes.size()) {
    kept += " from offset " + n(r.kept);
    // The explanation is added only when the fault lies in the commands and the header needed no
    // repair; otherwise the dropped bytes are told without a cause.
    if (zo_stream_fault(r.original.fault) && r.repairs.empty())
      kept += " (the command at the fault and all that follows it)";
  }
  s.lines.push_back(kept);
  // The size told is that of the bytes written, which is counted apart from r.kept, the input
  // bytes kept in place.
  s.lines.push_back("wrote " + quote_name(output) + " (" + n(r.bytes.size()) + " bytes)");
  s.brief = fault + "; kept " + n(r.commands) + (r.commands == 1 ? " command" : " commands") +
            ", wrote " + output;
  return s;
}

// OUTDIR/relative.
std::string output_name(const std::string& outdir, const std::string& relative) {
  // Both "out" and "out/" with "a/b.zo" give "out/a/b.zo". An empty folder gives "a/b.zo" as it
  // stands, because adding a slash would make the path start at the root.
  return outdir.empty() || outdir.back() == '/' ? outdir + relative : outdir + "/" + relative;
}

// Settles every output name before the first job starts, so a refused name stops the run before
// any picture is salvaged. The vector outputs runs parallel to entries, and the functions handed
// to run_batch refer to both, so neither may be resized or reordered once those functions exist.
int salvage_collection(const std::vector<const char*>& inputs, const std::string& outdir,
                       int workers, bool json, bool quiet, bool keep_top) {
  std::vector<std::string> kept;
  // Without --keep-top the list stays empty and is passed on like that when the names are made.
  if (keep_top && !keep_top_names("salvage", inputs, &kept)) return kExitUsage;
  const std::vector<CollectionEntry> entries = collect_pictures(inputs, outdir);
  std::vector<std::string> outputs(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // An entry that already failed while the collection was gathered keeps an empty output name.
    // It is not removed, so that index i means the same picture in both vectors.
    if (!entries[i].fault.empty()) continue;
    // One standard input among the names refuses the whole run, not just that entry.
    if (entries[i].path == "-") {
      complain_try_help("salvage", "%s",
                        catalogue::text("standard input has no name to write it under; use -o"));
      return kExitUsage;
    }
    outputs[i] = output_name(outdir, output_relative(entries[i], kept));
  }
  OutputPlan plan;
  // Needs all the names at once, so it comes after the loop. The plan it fills is what each job
  // later opens its output through.
  if (!plan_outputs("salvage", "salvaged", outdir, entries, outputs, &plan)) return kExitUsage;
  BatchReport how;
  how.command = "salvage";
  how.done_word = "valid, copied";
  how.quiet = quiet;
  if (json) {
    how.json = JsonKeys::check;
    // The index comes from the address of e: for the fourth entry the difference is 3, which picks
    // outputs[3]. This holds only while e is a reference to an element of entries; a copy would
    // give a meaningless index.
    how.json_line = [&](const CollectionEntry& e, const JobResult& r) {
      return output_json_line(e.path, outputs[size_t(&e - entries.data())], r, "valid");
    };
  }
  // The value run_batch returns becomes the exit status of the command.
  return run_batch(
      entries, workers,
      [&](const CollectionEntry& e) {
        // Found from the address as in json_line above, so the task too must be given the element
        // itself.
        const size_t i = size_t(&e - entries.data());
        // Written by its name in its folder, opened again without following a link.
        std::string why;
        // The entry holds an open folder descriptor, which this function owns and closes once
        // salvage_file has returned. A negative one means that the opening failed, and then there
        // is nothing to close.
        const out::FolderEntry at = open_planned(plan, i, outputs[i], e.path, &why);
        if (at.folder < 0) {
          // The picture is not even read when its output cannot be opened. For JSON the same
          // result is first turned into a line, so the status stays and only the text changes.
          const JobResult r{uint8_t(Outcome::unwritable), why};
          return json ? JobResult{r.status, how.json_line(e, r)} : r;
        }
        const Salvaged s = salvage_file(e.path.c_str(), outputs[i].c_str(), &at);
        ::close(at.folder);
        // Without JSON the one-line report is the job's text; it is empty for a valid picture.
        if (!json) return JobResult{uint8_t(s.outcome), s.brief};
        // The line is made here, where the fault's kind and offset are known.
        const bool written = s.outcome != Outcome::nothing_kept;
        // With nothing kept, the line is made without an output name.
        return JobResult{
            uint8_t(s.outcome),
            json_output_line(e.path,
                             written ? std::optional<std::string_view>(outputs[i]) : std::nullopt,
                             outcome_word(s.outcome, "valid"), s.fault)};
      },
      how);
}

}  // namespace

// Checks run from cheap to costly: the options alone, then how they combine, then the files they
// name, and only then is the picture read. A wrong call therefore leaves no output behind.
int cli_salvage(int argc, char** argv) {
  const char* output = nullptr;
  const char* outdir = nullptr;
  const char* render_to = nullptr;
  ExportArgs e;
  // The default when -j is not given; the parser overwrites it through the pointer held by the
  // option row.
  int workers = usable_cores();
  bool quiet = false, json = false, keep_top = false;
  std::vector<Option> options = {
      {"-o", "--output", opt::text(&output), to_translate("needs a file name")},
      {"-d", nullptr, opt::path(&outdir), to_translate("needs a folder name")},
      jobs_option(&workers),
      {"-q", "--quiet", opt::flag(&quiet)},
      {nullptr, "--json", opt::flag(&json)},
      {nullptr, "--keep-top", opt::flag(&keep_top)},
      {nullptr, "--render", opt::text(&render_to), to_translate("needs a file name")},
  };
  add_export_rows(options, &e);
  std::vector<const char*> names;
  const int status = read_arguments({.name = "salvage", .options = options, .usage = salvage_usage},
                                    argc, argv, names);
  // Zero or more is a final exit status, as after --help or a bad option; a negative value means
  // carry on.
  if (status >= 0) return status;
  std::string why;
  // Runs even without --render, so a bad value is reported before the option is found to be out of
  // place.
  if (!finish_export_args(&e, &why)) return complain_try_help("salvage", "%s", why.c_str());
  if (json && !outdir)
    return complain_try_help("salvage", "%s", catalogue::text("--json goes with -d OUTDIR"));
  if (keep_top && !outdir)
    return complain_try_help("salvage", "%s", catalogue::text("--keep-top goes with -d OUTDIR"));
  if (quiet) be_quiet();
  if (any_export_args(e) && !render_to)
    return complain_try_help("salvage", "%s",
                             catalogue::text("the view and export options go with --render OUT"));
  // The folder run leaves here, so the checks below concern a single input and a single output.
  if (outdir) {
    if (output)
      return complain_try_help("salvage", "%s", catalogue::text("-o and -d do not go together"));
    if (render_to)
      return complain_try_help("salvage", "%s",
                               catalogue::text("--render goes with -o, not with -d"));
    return salvage_collection(names, outdir, workers, json, quiet, keep_top);
  }
  if (!output)
    return complain_try_help("salvage", "%s",
                             catalogue::text("no output named (-o GOOD.zo or -d OUTDIR)"));
  if (names.size() > 1)
    return complain_try_help("salvage",
                             catalogue::text("several files are salvaged into a folder: give -d "
                                             "OUTDIR; extra: '%s'"),
                             names[1]);
  const char* name = names[0];
  // The painting reads the rescued picture back from its file: a device or a FIFO would
  // give nothing back, or wait for ever.
  struct stat out_st {};
  // A path that stat cannot find is let through, since the write is expected to create it. stat
  // follows links, so a link to a device is refused like the device, and it does not open the
  // file, so a FIFO cannot block here.
  if (render_to &&
      (!std::strcmp(output, "-") || (::stat(output, &out_st) == 0 && !S_ISREG(out_st.st_mode)))) {
    return complain_try_help("salvage", "%s",
                             catalogue::text("--render needs the picture in a file (-o GOOD.zo)"));
  }
  ImageFormat render_format = ImageFormat::png;
  std::string error;
  // The format is settled before the salvage, so an unknown ending is refused while nothing has
  // been written.
  if (render_to && !choose_output_format(render_to, e.format_word, {}, &render_format, &error))
    return complain_try_help("salvage", catalogue::text("--render: %s"), error.c_str());
  const char* painting =
      "is the damaged file or the rescued picture; choose another name for the painting";
  // The painting is written last, so it is compared with both other files: "a.zo -o b.zo --render
  // a.zo" would destroy the damaged original, and "--render b.zo" the picture just rescued.
  if (render_to && (refuse_overwrite("salvage", name, render_to, painting) ||
                    refuse_overwrite("salvage", output, render_to, painting)))
    return kExitUsage;
  if (refuse_overwrite(
          "salvage", name, output,
          "is the damaged file itself; it is never overwritten: choose another output"))
    return kExitUsage;
  // The first step that writes the output; everything that can be refused from the arguments has
  // been refused above.
  const Salvaged s = salvage_file(name, output);
  switch (s.outcome) {
    case Outcome::unreadable:
      report_file("salvage", name, "%s", s.brief.c_str());
      return kExitUsage;
    case Outcome::unwritable:
      // When the output is standard output and its reader has gone away, as in a pipe into head,
      // the failed write is not worth a message. The exit status still tells it.
      if (!(names_standard_output(output) && stdout_reader_gone()))
        complain("salvage", "%s", s.brief.c_str());
      return kExitUsage;
    default: break;
  }
  // What salvage did is told in messages on standard error, each naming the file, wherever
  // the picture went: standard output carries nothing else than the picture.
  for (const std::string& line : s.lines) report_file("salvage", name, "%s", line.c_str());
  // The second switch comes after the report, so the lines about the rescue stand before any
  // complaint from the painting. nothing_kept returns without painting, as no picture was written.
  switch (s.outcome) {
    case Outcome::nothing_kept: return kExitNothingKept;
    case Outcome::rescued:
      // A failed painting outranks the damage: the status is 2 then, and 1 when the painting
      // worked or was not asked for.
      return render_to && render_rescued(output, render_to, render_format, e) != kExitOk
                 ? kExitUsage
                 : kExitInvalid;
    default: return render_to ? render_rescued(output, render_to, render_format, e) : kExitOk;
  }
}
