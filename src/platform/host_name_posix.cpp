// This machine's name on POSIX: gethostname's.
#include <unistd.h>

#include "platform/host_name.h"

namespace machine {

std::string host_name_in_uris() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace machine
