// Refuses an output that would write over an input, and says so.
#include "cli/output_guard.h"

#include <sys/stat.h>

#include <cstring>

#include "cli/messages.h"

namespace {

bool same_file(const char* input, const char* output) {
  if (!std::strcmp(output, "-")) return false;  // standard output is never an input file
#ifdef _WIN32                                   // no inode numbers there: the file index
  return same_file_identity(input, output);
#endif
  struct stat in {
  }, out{};
  bool in_ok = !std::strcmp(input, "-") ? ::fstat(0, &in) == 0 : ::stat(input, &in) == 0;
  if (!in_ok || ::stat(output, &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace

bool refuse_overwrite(const char* command, const char* input, const char* output, const char* why,
                      Over over) {
  struct stat out {};
  if (!same_file(input, output)) return false;
  if (over == Over::regular_file && !(::stat(output, &out) == 0 && S_ISREG(out.st_mode)))
    return false;
  complain(command, "%s %s", output, why);
  return true;
}
