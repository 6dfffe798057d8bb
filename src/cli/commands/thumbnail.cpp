// rorezivi-cli thumbnail: what the desktop's thumbnail services call for a ZO picture.
#include "cli/commands/thumbnail.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/export_args.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/output_guard.h"
#include "cli/picture_file.h"
#include "cli/picture_task.h"
#include "offscreen/image.h"
#include "offscreen/limits.h"
#include "platform/catalogue.h"
#include "platform/gdi/framebuffer.h"
#include "platform/output/png.h"

namespace {

// Makes a small image of one picture, by one of two paths. cli_thumbnail brings both ways of
// naming the output to one form, settles the format and refuses to overwrite the input, all before
// the picture is read. A plain call then goes to write_thumbnail, which reads and paints within
// fixed limits and writes a PNG; any view or export option sends it to export_thumbnail instead,
// which leaves the work to render_picture. Both return an exit status and fill a message, which
// cli_thumbnail tells in one place.
void usage(FILE* out) {
  std::fprintf(
      out,
      catalogue::text(
          "usage: rorezivi-cli thumbnail [-s SIZE] FILE OUT.png\n"
          "       rorezivi-cli thumbnail [-s SIZE] FILE -o OUT [options]\n"
          "\n"
          "Writes a thumbnail of the ZO picture FILE (\"-\" for standard input) to OUT.png:\n"
          "the picture fitted into SIZE x SIZE pixels keeping its shape, as the viewer\n"
          "paints it in proportional mode, without the window's grey margins (SIZE x 3/4\n"
          "SIZE for square pixels). A file that is not a valid picture or cannot be read\n"
          "leaves no OUT.png. Without the options of render below the file is read and\n"
          "painted within the bounds that file managers need (at most 16 MiB, 500000\n"
          "commands, two seconds), and OUT.png must end in .png (any case), or be -\n"
          "(standard output), a device or a FIFO.\n"
          "\n"
          "  -s, --size SIZE   the largest side in pixels, %d..%d (default %d)\n"
          "  -o, --output OUT  the output, in place of the second name\n"
          "  -q, --quiet       tell no faults: only the exit status tells\n"
          "  -h, --help        show this help\n"
          "\n"
          "The view and export options of render are taken too, and then the thumbnail is\n"
          "painted as render paints it: -W, --width PX and -H, --height PX (up to %d, in\n"
          "place of -s); --background none|COLOUR; --format F (%s; else OUT's\n"
          "ending chooses: %s); --aspect X:Y; --propor;\n"
          "--invers; --line-width N; --raster; --preset.\n"
          "\n"
          "exit status: 0 written, 1 not a valid ZO picture, 2 bad arguments, a file that\n"
          "cannot be read, or an output that cannot be written\n"),
      kThumbnailSmallest, kThumbnailLargest, kThumbnailDefault, offscreen::kLargestExportSide,
      output_format_choices(), output_format_list().c_str());
}

// The thumbnail painted as render paints it, with the view and export options given.
int export_thumbnail(const char* in, const char* out, ImageFormat format, int size,
                     const ExportArgs& e, std::string* message) {
  RenderRequest request;
  request.view = e.view;
  request.image = e.image;
  // The size from -s counts only when neither side was given: 256 alone becomes a box of 256 x 256
  // that the picture is fitted into. With a width of 300 the size is ignored and the height stays
  // 0, meaning not given.
  if (!request.image.width && !request.image.height) {
    request.image.width = request.image.height = size;
    request.image.fit_in_box = true;
  }
  request.out = out;
  request.format = format;
  const JobResult r = render_picture(in, request);
  // An unwritable result already names its file, so only the other failures get the input's name
  // in front. Only an invalid picture gives status 1; a failed read or write gives 2.
  switch (outcome_of(r)) {
    case Outcome::done: return kExitOk;
    case Outcome::invalid: *message = std::string(in) + ": " + r.text; return kExitInvalid;
    case Outcome::unwritable: *message = r.text; return kExitUsage;          // names the file
    default: *message = std::string(in) + ": " + r.text; return kExitUsage;  // unreadable, lost
  }
}

}  // namespace

// Works in stages, reading, painting, copying and writing, and returns at the first that fails.
// The output is touched only in the last one, so a bad or oversized picture leaves none behind.
int write_thumbnail(const char* in, const char* out, int size, std::string* message) {
  const offscreen::Limits& limits = offscreen::kImageLimits;
  std::vector<uint8_t> bytes;
  bool longer = false;
  std::string why;
  // The bound is applied while reading, so an oversized input need not be held in memory whole.
  // Having more bytes than the bound is not a failed read: it is told through `longer` and handled
  // next.
  if (!read_at_most(in, limits.bytes, bytes, &longer, why)) {
    *message = std::string(in) + ": cannot read: " + why;
    return kExitUsage;
  }
  // Gives status 1 like an invalid picture, although the content has not been examined.
  if (longer) {
    *message = std::string(in) +
               ": not thumbnailed: " + offscreen::bound_text(offscreen::Bound::bytes, limits);
    return kExitInvalid;
  }
  offscreen::Image image;
  // Passing size for both sides makes the square that the picture is fitted into. Only painted
  // goes on; exceeding a limit counts as status 1 and unreadable as 2, the same split as for the
  // reading above.
  switch (offscreen::picture_image(bytes, size, size, limits, &image, &why)) {
    case offscreen::ImageResult::painted: break;
    case offscreen::ImageResult::invalid:
      *message = std::string(in) + ": " + why;
      return kExitInvalid;
    case offscreen::ImageResult::beyond_limits:
      *message = std::string(in) + ": not thumbnailed: " + why;
      return kExitInvalid;
    case offscreen::ImageResult::unreadable:
      *message = std::string(in) + ": cannot read: " + why;
      return kExitUsage;
  }
  // Takes its sides from the painted image, not from size, since the picture area need not be
  // square.
  gdi::Framebuffer area(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // The rows are packed with three bytes a pixel and no padding: in an image 128 wide, x = 5
      // and y = 2 give (2 * 128 + 5) * 3 = 783. The casts come before the multiplication so that
      // it is done in size_t, not in int.
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      area.set_pixel(x, y, RGB(p[0], p[1], p[2]));
    }
  // The title and program name come from the painted image and go into the PNG beside its pixels.
  gdi::PngOptions png;
  png.title = image.name;
  png.software = image.program;
  if (!gdi::write_png(area, png, out, &why)) {
    *message = why;  // names the file
    return kExitUsage;
  }
  return kExitOk;
}

int cli_thumbnail(int argc, char** argv) {
  int size = kThumbnailDefault;
  const char* out = nullptr;
  bool quiet = false;
  ExportArgs e;
  std::vector<Option> options = {
      {"-s", "--size", opt::number(&size, kThumbnailSmallest, kThumbnailLargest, 5),
       to_translate("needs a size"), to_translate("wants a size of 4..2048")},
      {"-o", "--output", opt::path(&out), to_translate("needs a file name")},
      {"-q", "--quiet", opt::flag(&quiet)},
  };
  // The window size row is left out because --size already means the thumbnail's side here.
  add_export_rows(options, &e, WindowSize::not_taken);
  std::vector<const char*> names;
  // One name is enough for the parser because -o may supply the output. Whether one or two are
  // right depends on -o, so that is checked below.
  const int status =
      read_arguments({.name = "thumbnail",
                      .options = options,
                      .usage = usage,
                      .fewest = 1,
                      .most = 2,
                      .none = to_translate("give the picture file and the output OUT.png"),
                      .extra = to_translate("one picture and one output only; extra")},
                     argc, argv, names);
  if (status >= 0) return status;
  if (quiet) be_quiet();
  if (out && names.size() == 2)
    return complain_try_help(
        "thumbnail", catalogue::text("one picture and one output only; extra: '%s'"), names[1]);
  if (!out && names.size() < 2)
    return complain_try_help("thumbnail", "%s",
                             catalogue::text("give the picture file and the output OUT.png"));
  // From here on names[0] is the input and names[1] the output, whichever way it was given: "a.zo
  // b.png" and "a.zo -o b.png" end up the same.
  if (out) names.push_back(out);
  std::string why;
  if (!finish_export_args(&e, &why)) return complain_try_help("thumbnail", "%s", why.c_str());

  // The thumbnailer alone writes PNG; with render's options every format can be chosen. A
  // name that says no format it writes is refused before anything is read.
  const bool exported = any_export_args(e);
  // The plain path accepts this one format; the empty span used for the other path sets no
  // restriction.
  const ImageFormat png[] = {ImageFormat::png};
  ImageFormat format = ImageFormat::png;
  std::string error;
  if (!choose_output_format(
          names[1], e.format_word,
          exported ? std::span<const ImageFormat>() : std::span<const ImageFormat>(png), &format,
          &error)) {
    // A name of another format is what render's options write: say so.
    const OutputFormat* named = output_format_of_name(names[1]);
    // The hint is added only when the plain path refused a name whose ending belongs to another
    // known format. A name with an unknown ending gets the bare error.
    if (!exported && named && named->format != ImageFormat::png)
      error +=
          printed(catalogue::text(
                      "; the plain thumbnail is PNG alone: --format %s paints %s as render does"),
                  named->name, catalogue::text(named->what));
    return complain_try_help("thumbnail", "%s", error.c_str());
  }
  if (refuse_overwrite("thumbnail", names[0], names[1],
                       "is the picture itself; it is never overwritten", Over::regular_file))
    return kExitUsage;
  std::string message;
  // Both paths share the exit statuses and the message, so the choice makes no difference to what
  // follows.
  const int result = exported ? export_thumbnail(names[0], names[1], format, size, e, &message)
                              : write_thumbnail(names[0], names[1], size, &message);
  if (result != kExitOk) complain("thumbnail", "%s", message.c_str());
  return result;
}
