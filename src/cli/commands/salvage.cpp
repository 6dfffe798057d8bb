// rorezivi-cli salvage: the largest valid picture that a damaged file still holds.
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/export_args.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_guard.h"
#include "cli/picture_file.h"
#include "cli/picture_task.h"
#include "cli/quote_name.h"
#include "cli/standard_output.h"
#include "platform/output/output_file.h"
#include "zotext/zo_rescue.h"

namespace {

void salvage_usage(FILE* out) {
  std::fprintf(out,
               "usage: rorezivi-cli salvage FILE -o GOOD.zo [--render OUT [view options]]\n"
               "\n"
               "Writes to GOOD.zo the largest valid picture that FILE (- for standard input)\n"
               "still holds: its header (made sound, and said how, when it is not) and its\n"
               "commands up to the last complete valid one before the first fault. A valid\n"
               "FILE is copied unchanged. Tells on standard output what was kept and what was\n"
               "dropped. GOOD.zo may not be FILE itself, under any name.\n"
               "\n"
               "  -o GOOD.zo  the picture to write (required; - for standard output)\n"
               "  --render OUT.png|OUT.svg|OUT.pdf\n"
               "              also paint the rescued picture as 'rorezivi-cli render GOOD.zo\n"
               "              -o OUT' does, so that what was saved can be seen at once\n"
               "              (GOOD.zo must be a file then, not a device or a FIFO); it\n"
               "              takes render's view and export options: -W, -H, --background,\n"
               "              --format, --aspect, --propor, --invers, --line-width, --raster,\n"
               "              --preset\n"
               "  -h, --help  show this help\n"
               "\n"
               "exit status: 0 written, 2 bad arguments, a file that cannot be read or written,\n"
               "or an output that is the input\n");
}

// Paints the rescued picture, written to `picture`, into `out` (its format chosen as render
// chooses it) with the view and export options given.
int render_rescued(const char* picture, const char* out, const ExportArgs& e) {
  RenderRequest request;
  request.view = e.view;
  request.image = e.image;
  request.out = out;
  request.format = output_format(e, out);
  const JobResult r = render_picture(picture, request);
  if (outcome_of(r) == Outcome::done) return kExitOk;
  complain("salvage", "%s", r.text.c_str());
  return kExitUsage;
}

}  // namespace

int cli_salvage(int argc, char** argv) {
  const char* output = nullptr;
  const char* render_to = nullptr;
  ExportArgs e;
  std::vector<Option> options = {
      {"-o", nullptr, opt::text(&output), "needs a file name", nullptr,
       "no output named (-o GOOD.zo)"},
      {nullptr, "--render", opt::text(&render_to), "needs a file name"},
  };
  add_export_rows(options, &e);
  std::vector<const char*> names;
  const int status = read_arguments({.name = "salvage",
                                     .options = options,
                                     .usage = salvage_usage,
                                     .most = 1,
                                     .extra = "one file at a time"},
                                    argc, argv, names);
  if (status >= 0) return status;
  std::string why;
  if (!finish_export_args(&e, &why)) {
    complain("salvage", "%s", why.c_str());
    return kExitUsage;
  }
  const char* name = names[0];
  // The painting reads the rescued picture back from its file: a device or a FIFO would
  // give nothing back, or wait for ever.
  struct stat out_st {};
  if (render_to &&
      (!std::strcmp(output, "-") || (::stat(output, &out_st) == 0 && !S_ISREG(out_st.st_mode)))) {
    complain("salvage", "--render needs the picture in a file (-o GOOD.zo)");
    return kExitUsage;
  }
  const char* painting =
      "is the damaged file or the rescued picture; choose another name for the painting";
  if (render_to && (refuse_overwrite("salvage", name, render_to, painting) ||
                    refuse_overwrite("salvage", output, render_to, painting)))
    return kExitUsage;
  if (refuse_overwrite(
          "salvage", name, output,
          "is the damaged file itself; it is never overwritten: choose another output"))
    return kExitUsage;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!read_source(name, Keep::all, bytes, error)) {
    tell_about(stderr, name, "cannot read: %s", error.c_str());
    return kExitUsage;
  }
  ZoRescue r;
  ZoVerdict check;
  try {
    r = zo_rescue(bytes);
    check = validate_zo(r.bytes);
  } catch (const std::bad_alloc&) {
    complain("salvage", "%s: %s", name, std::strerror(ENOMEM));
    return kExitUsage;
  }
  if (!check.valid) {
    complain("salvage", "no valid picture could be made of %s; nothing written", name);
    return kExitUsage;
  }
  if (!out::write_whole_file(output, r.bytes, &error)) {
    if (!(std::strcmp(output, "-") == 0 && stdout_reader_gone()))
      complain("salvage", "%s", error.c_str());
    return kExitUsage;
  }
  // Reports go to standard error when the picture itself goes to standard output.
  FILE* report = std::strcmp(output, "-") ? stdout : stderr;
  if (r.original.valid) {
    std::fprintf(report,
                 "%s is a valid picture: copied unchanged (%zu bytes, %ld command%s) to %s\n", name,
                 bytes.size(), long(r.commands), r.commands == 1 ? "" : "s", output);
    return render_to ? render_rescued(output, render_to, e) : kExitOk;
  }
  tell_about(report, name, "not a valid ZO picture: %s", r.original.text.c_str());
  for (const std::string& repair : r.repairs) std::fprintf(report, "header: %s\n", repair.c_str());
  std::fprintf(report, "kept %lu of %zu bytes in place", static_cast<unsigned long>(r.kept),
               bytes.size());
  if (r.changed)
    std::fprintf(report, " (%lu of them changed)", static_cast<unsigned long>(r.changed));
  std::fprintf(report, " and %ld command%s; dropped %zu bytes", long(r.commands),
               r.commands == 1 ? "" : "s", bytes.size() - r.kept);
  if (r.kept < bytes.size()) {
    std::fprintf(report, " from offset %lu", static_cast<unsigned long>(r.kept));
    if (zo_stream_fault(r.original.fault) && r.repairs.empty())
      std::fprintf(report, " (the command at the fault and all that follows it)");
  }
  std::fprintf(report, "\nwrote %s (%zu bytes)\n", quote_name(output).c_str(), r.bytes.size());
  return render_to ? render_rescued(output, render_to, e) : kExitOk;
}
