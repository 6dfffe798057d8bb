// rorezivi-cli: one routine per subcommand, each given the arguments after its name; each is
// defined in the file of its command's name (cli_check in check.cpp, and so on).
#pragma once

int cli_check(int argc, char** argv);
int cli_info(int argc, char** argv);
int cli_render(int argc, char** argv);
int cli_glyphs(int argc, char** argv);
int cli_dump(int argc, char** argv);
int cli_build(int argc, char** argv);
int cli_salvage(int argc, char** argv);
int cli_thumbnail(int argc, char** argv);

// Exit statuses shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitInvalid = 1;      // a file is not a valid picture (salvage: it was rescued)
constexpr int kExitUsage = 2;        // bad arguments, or a file that cannot be read
constexpr int kExitNothingKept = 3;  // salvage: nothing of a damaged file could be kept
