// rorezivi-cli glyphs
#include <cstdio>

#include "cli/cli.h"

// Ignores its arguments and ends with the usage status.
int cli_glyphs(int, char**) {
  std::fprintf(stderr, "rorezivi-cli: 'glyphs' is not built yet\n");
  return kExitUsage;
}
