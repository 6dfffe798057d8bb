// The tool's messages on standard error, each begun with the tool's name and the command's:
// "rorezivi-cli check: unknown option '-x'".
#pragma once

// Writes "rorezivi-cli COMMAND: " (or "rorezivi-cli: " without a command), the formatted
// text and a newline to standard error.
void complain(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// As complain, then "Try 'rorezivi-cli COMMAND --help'." on a line of its own; gives the
// status of bad arguments (kExitUsage).
int complain_try_help(const char* command, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
