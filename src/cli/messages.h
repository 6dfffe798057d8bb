// The tool's messages on standard error, each begun with the tool's name and the command's:
// "rorezivi-cli check: unknown option '-x'".
#pragma once
// Every message shows names and texts from outside through quote_name.h: the control
// characters of whatever a format fills in are escaped, so none reaches a terminal raw and
// a message stays one line.
#include <cstdint>
#include <cstdio>
#include <string>

// -q, --quiet: from now on complain, report_file, report_place and tell_line say nothing;
// only complain_try_help (the usage errors) still speaks.
void be_quiet();

// Marks a text for the translation template (scripts/make-pot) where it is written down as
// data, in a table made before the language is known: it is looked up in the catalogue
// (catalogue::text) where it is shown.
constexpr const char* to_translate(const char* text) { return text; }

// The formatted text, for a message made before it is told (a refusal, a hint).
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes a whole line (its newline too) to standard error in one write, unless quiet.
void tell_line(const std::string& line);

// Writes "rorezivi-cli COMMAND: " (or "rorezivi-cli: " without a command), the formatted
// text and a newline to standard error.
void complain(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// As complain, then "Try 'rorezivi-cli COMMAND --help'." (or "Try 'rorezivi-cli
// --help'." without a command) on a line of its own; gives the status of bad arguments
// (kExitUsage). This is the one form of every usage error.
int complain_try_help(const char* command, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The line about one file: "NAME: TEXT" and a newline, the name quoted (quote_name) and the
// text's controls escaped, as check and the other commands print their verdicts.
std::string file_line(const std::string& name, const std::string& text);

// Writes file_line with the formatted text to `to`.
void tell_about(FILE* to, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A diagnostic about one file, as every command tells it on standard error:
// "rorezivi-cli COMMAND: NAME: TEXT" and a newline (file_line after the names).
std::string fault_line(const char* command, const std::string& name, const std::string& text);

// Writes fault_line with the formatted text to standard error. Every command names itself
// in every message, whatever its standard output carries, so that the messages of a
// pipeline can be told apart.
void report_file(const char* command, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// As report_file for a place in the file: "NAME:LINE:COLUMN: TEXT", as compilers tell it,
// which editors jump to.
void report_place(const char* command, const char* name, uint64_t line, uint64_t column,
                  const char* format, ...) __attribute__((format(printf, 5, 6)));
