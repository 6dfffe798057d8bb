// rorezivi-cli check
#include <cstdio>

#include "cli/cli.h"

int cli_check(int, char**) {
  std::fprintf(stderr, "rorezivi-cli: 'check' is not built yet\n");
  return kExitUsage;
}
