// rorezivi-thumbnailer: the desktop's thumbnailer for ZO pictures, a door over librorezivi that
// writes the PNG `rorezivi-cli thumbnail -s SIZE` writes, within the image loaders' bounds.
#include "rorezivi.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Prefixes each diagnostic line and is also the command name shown by the usage and version
// output.
constexpr const char* kName = "rorezivi-thumbnailer";
// The sizes the thumbnail services ask for lie within these, as the tool's do.
constexpr int kSmallest = 4, kLargest = 2048, kDefault = 128;
// A refused picture gives 1, while bad arguments and file trouble share 2, so a caller can tell a
// fault of the picture from one of the call or the file system.
constexpr int kExitOk = 0, kExitRefused = 1, kExitUsage = 2;

void usage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: %s [-s SIZE] FILE OUT.png\n"
      "\n"
      "Writes a thumbnail of the ZO picture FILE to OUT.png, as the desktop's thumbnail\n"
      "services ask for one: the picture fitted into SIZE x SIZE pixels keeping its\n"
      "shape, as the viewer paints it in proportional mode. The file is read and painted\n"
      "within the bounds that file managers need (at most 16 MiB, 500000 commands, two\n"
      "seconds); one that is not a valid picture, passes them or cannot be read leaves no\n"
      "OUT.png.\n"
      "\n"
      "  -s, --size SIZE   the largest side in pixels, %d..%d (default %d)\n"
      "  -h, --help        show this help\n"
      "      --version     show the version\n"
      "\n"
      "exit status: 0 written, 1 not a valid ZO picture or past the bounds, 2 bad\n"
      "arguments, a file that cannot be read, or an output that cannot be written\n",
      kName, kSmallest, kLargest, kDefault);
}

// Returns the usage status itself, so that main can report and leave in one return statement.
int refuse_usage(const std::string& what) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kName, what.c_str(), kName);
  return kExitUsage;
}

int complain(const std::string& what, int status) {
  std::fprintf(stderr, "%s: %s\n", kName, what.c_str());
  return status;
}

// The size word of -s: a whole number of kSmallest..kLargest, nothing after it.
bool read_size(const char* word, int* size) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale value would refuse a good size.
  errno = 0;
  const long v = std::strtol(word, &end, 10);
  // An empty word leaves end at word, and "64px" leaves it at the 'p'; both are refused, as is 3
  // or 2049. On refusal *size keeps its earlier value.
  if (errno || end == word || *end || v < kSmallest || v > kLargest) return false;
  *size = int(v);
  return true;
}

// Why the file cannot be read, in the system's words: the library's message names the file
// first, the thumbnailer's line names it already.
std::string unreadable_reason(const char* path, const char* said) {
  // Opens the file a second time only to make the system repeat its error in errno.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) return std::strerror(errno);
  // On Linux a directory can be opened for reading and fails only at the first read, so one byte
  // is tried. An empty file also gives EOF but sets no error flag, and falls through to the
  // library's message.
  if (std::fgetc(file.get()) == EOF && std::ferror(file.get())) return std::strerror(errno);
  return said;
}

// Only PNG is written: the output's name ends in .png (any case), or it is standard output,
// a device or a FIFO that the caller holds open.
bool writes_png_to(const std::string& out) {
  if (out == "-") return true;
  if (out.size() > 4) {
    std::string end = out.substr(out.size() - 4);
    // The cast matters: tolower is undefined for a negative char, which a UTF-8 byte can be.
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (end == ".png") return true;
  }
  std::error_code ec;
  // status follows symbolic links, and with the error code it reports a missing path as a type
  // that matches neither, instead of throwing.
  const auto type = std::filesystem::status(out, ec).type();
  return type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::character;
}

bool same_file(const char* a, const char* b) {
  std::error_code ec;
  // Compares the files themselves, not their spelling, so a link to the picture counts as the
  // picture. An output that does not exist yet sets the error and gives false, which lets it be
  // created.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

int thumbnail(const char* in, const char* out, int size) {
  const rorezivi_limits limits = rorezivi_image_limits();
  rorezivi_picture* opened = nullptr;
  rorezivi_error error;
  const rorezivi_status status = rorezivi_open_file(in, &limits, &opened, &error);
  // Takes ownership before the status is looked at, so every return below closes the picture; a
  // null pointer is never passed to the deleter.
  const std::unique_ptr<rorezivi_picture, void (*)(rorezivi_picture*)> picture(opened,
                                                                               rorezivi_close);
  const std::string name(in);
  switch (status) {
    case ROREZIVI_OK: break;
    case ROREZIVI_BEYOND_LIMITS:
      return complain(name + ": not thumbnailed: " + error.message, kExitRefused);
    case ROREZIVI_UNREADABLE:
      return complain(name + ": cannot read: " + unreadable_reason(in, error.message), kExitUsage);
    default: return complain(name + ": cannot read: " + error.message, kExitUsage);
  }
  rorezivi_verdict verdict;
  // An opened picture may still be invalid, so the verdict is taken before anything is written to
  // the output.
  rorezivi_check(picture.get(), &verdict);
  if (!verdict.valid) return complain(name + ": " + verdict.message, kExitRefused);
  // The size is passed for both sides, making the square box that the picture is fitted into, and
  // the limits of the opening bound the painting too.
  switch (rorezivi_write_image(picture.get(), size, size, &limits, out, &error)) {
    case ROREZIVI_OK: return kExitOk;
    case ROREZIVI_INVALID: return complain(name + ": " + error.message, kExitRefused);
    case ROREZIVI_BEYOND_LIMITS:
      return complain(name + ": not thumbnailed: " + error.message, kExitRefused);
    case ROREZIVI_UNWRITABLE: return complain(error.message, kExitUsage);  // names the file
    default: return complain(name + ": cannot read: " + error.message, kExitUsage);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int size = kDefault;
  const char* names[2] = {};
  int given = 0;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!options_end && (word == "-h" || word == "--help")) {
      usage(stdout);
      return kExitOk;
    }
    if (!options_end && word == "--version") {
      std::printf("%s %s\n", kName, rorezivi_version());
      return kExitOk;
    }
    if (!options_end && (word == "-s" || word == "--size" || word.starts_with("--size="))) {
      // "--size=256" carries its value after 7 characters; the other two spellings leave value
      // null and take the next word.
      const char* value = word.starts_with("--size=") ? argv[i] + 7 : nullptr;
      if (!value && i + 1 >= argc) return refuse_usage(std::string(word) + " needs a size");
      // Advancing i consumes the size word, so the loop does not take it for a file name. Even
      // "--" is consumed here, and then refused as a size.
      if (!value) value = argv[++i];
      if (!read_size(value, &size))
        return refuse_usage("-s wants a size of " + std::to_string(kSmallest) + ".." +
                            std::to_string(kLargest) + ": '" + value + "'");
      continue;
    }
    if (!options_end && word == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" passes as a name, since it stands for standard output. After "--" names may begin
    // with a dash.
    if (!options_end && word.size() > 1 && word[0] == '-')
      return refuse_usage("unknown option '" + std::string(word) + "'");
    // Must come before the store below, as names holds two entries.
    if (given == 2)
      return refuse_usage("one picture and one output only; extra: '" + std::string(word) + "'");
    names[given++] = argv[i];
  }
  if (given < 2) return refuse_usage("give the picture file and the output OUT.png");
  // Both output checks run before the picture is opened, so a refused output is left untouched.
  if (!writes_png_to(names[1]))
    return refuse_usage(std::string("cannot tell the format of '") + names[1] +
                        "' from its name; the formats are png (.png)");
  if (same_file(names[0], names[1]))
    return complain(
        std::string("'") + names[1] + "' is the picture itself; it is never overwritten",
        kExitUsage);
  return thumbnail(names[0], names[1], size);
}
