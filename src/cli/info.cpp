// rorezivi-cli info
#include <cstdio>

#include "cli/cli.h"

int cli_info(int, char**) {
  std::fprintf(stderr, "rorezivi-cli: 'info' is not built yet\n");
  return kExitUsage;
}
