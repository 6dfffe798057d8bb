// rorezivi-cli render
#include <cstdio>

#include "cli/cli.h"

int cli_render(int, char**) {
  std::fprintf(stderr, "rorezivi-cli: 'render' is not built yet\n");
  return kExitUsage;
}
