// Refuses an output that would write over an input, and says so.
#include "cli/output_guard.h"

#include <sys/stat.h>

#include <cstring>

#include "cli/messages.h"
#include "platform/catalogue.h"
#include "platform/file_facts.h"

namespace {

bool same_file(const char* input, const char* output) {
  if (!std::strcmp(output, "-")) return false;  // standard output is never an input file
  return file_facts::same_file(input, output);
}

}  // namespace

bool refuse_overwrite(const char* command, const char* input, const char* output, const char* why,
                      Over over) {
  struct stat out {};
  if (!same_file(input, output)) return false;
  if (over == Over::regular_file && !(::stat(output, &out) == 0 && S_ISREG(out.st_mode)))
    return false;
  complain(command, catalogue::text(why), output);
  return true;
}
