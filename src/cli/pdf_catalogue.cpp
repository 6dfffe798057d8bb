// Paints a list of pictures, one page each, into one PDF document with an outline.
#include "cli/pdf_catalogue.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/collection_walk.h"
#include "cli/messages.h"
#include "cli/output_guard.h"
#include "cli/picture_task.h"
#include "cli/progress_line.h"
#include "cli/quote_name.h"
#include "offscreen/offscreen.h"
#include "platform/catalogue.h"
#include "platform/output/pdf/pdf.h"

int render_catalogue(const RenderArgs& args) {
  const std::vector<CollectionEntry> entries = collect_pictures(args.inputs);
  for (const CollectionEntry& e : entries)
    if (e.fault.empty() && refuse_overwrite("render", e.path.c_str(), args.out,
                                            to_translate("%s is a picture of the list; it is "
                                                         "never overwritten: choose another "
                                                         "output"),
                                            Over::regular_file))
      return kExitUsage;
  RenderRequest request;
  request.view = args.view;
  request.image = args.image;
  request.format = ImageFormat::pdf;
  // The pages are painted here, one after the other: every paint works on the one loaded
  // picture, and the pages go into one document.
  std::vector<std::unique_ptr<gdi::PdfDevice>> drawings;
  std::vector<gdi::PdfPage> pages;
  BatchCounts n;
  n.files = entries.size();
  {
    ProgressLine progress(args.quiet ? 0 : entries.size());
    for (const CollectionEntry& e : entries) {
      if (!e.fault.empty()) {
        ++n.unreadable;
        report_file("render", e.path.c_str(), "%s", e.fault.c_str());
        progress.step();
        continue;
      }
      std::unique_ptr<gdi::PdfDevice> page;
      std::string picture_name;
      const JobResult r = paint_pdf_page(e.path.c_str(), request, &page, &picture_name);
      offscreen::unload();
      progress.step();
      switch (outcome_of(r)) {
        case Outcome::done: {
          ++n.done;
          // The file as the tool shows names, then the picture's own name when it has one.
          std::string title = quote_name(e.path);
          if (!picture_name.empty()) title += " \u2014 " + escape_text(picture_name);
          pages.push_back({page.get(), title});
          drawings.push_back(std::move(page));
          break;
        }
        case Outcome::invalid:
          ++n.invalid;
          report_file("render", e.path.c_str(), "%s", r.text.c_str());
          break;
        case Outcome::unwritable:
          ++n.unwritable;
          complain("render", "%s", r.text.c_str());
          break;
        default:
          ++n.unreadable;
          report_file("render", e.path.c_str(), "%s", r.text.c_str());
          break;
      }
    }
  }
  std::string error;
  if (!pages.empty() && !gdi::write_pdf_catalogue(pages, "", "rorezivi-cli", args.out, &error)) {
    complain("render", "%s", error.c_str());
    return kExitUsage;
  }
  if (pages.empty())
    complain("render", catalogue::text("no picture to put in %s; nothing written"), args.out);
  tell_line(summary_text(n, "rendered") + "\n");
  if (n.unreadable || n.unwritable) return kExitUsage;
  // A run asked to write that wrote nothing never ends as if it had.
  if (pages.empty()) return n.invalid ? kExitInvalid : kExitUsage;
  return n.invalid ? kExitInvalid : kExitOk;
}
