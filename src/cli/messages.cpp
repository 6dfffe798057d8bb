// Writes the tool's messages on standard error, each after the names of the tool and command.
#include "cli/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/quote_name.h"
#include "platform/catalogue.h"

namespace {

// Set by be_quiet and cleared nowhere here; complain and tell_unless_quiet test it, while tell
// does not, so a caller that goes straight to tell is heard even under -q.
bool quiet = false;  // -q: only usage errors are told

std::string formatted(const char* format, va_list args) {
  std::string text;
  va_list again;
  // The measuring pass uses up the list it is given, so it runs on a copy and leaves args fresh
  // for the pass that writes.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  // An empty result (0) and a formatting error (negative) both leave the text empty.
  if (n > 0) {
    // vsnprintf also writes a terminating null: for "ab", n is 2, the buffer grows to 3 and is
    // then cut back to 2.
    text.resize(size_t(n) + 1);
    std::vsnprintf(text.data(), size_t(n) + 1, format, args);
    text.resize(size_t(n));
  }
  return text;
}

// The whole message is made first, so that it goes out in one write even to an unbuffered
// standard error and never interleaves with another process's lines.
void tell(const char* command, const char* format, va_list args) {
  std::string line = command ? std::string("rorezivi-cli ") + command + ": " : "rorezivi-cli: ";
  // Escaping comes after formatting, so it covers the filled-in arguments too; the closing newline
  // is added last to stay a real one.
  line += escape_text(formatted(format, args)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void tell_unless_quiet(const std::string& line) {
  if (!quiet) std::fwrite(line.data(), 1, line.size(), stderr);
}

// "rorezivi-cli COMMAND: " before a file's line, or nothing without a command.
std::string command_prefix(const char* command) {
  return command ? std::string("rorezivi-cli ") + command + ": " : std::string();
}

}  // namespace

void be_quiet() { quiet = true; }

std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatted(format, args);
  va_end(args);
  return text;
}

void tell_line(const std::string& line) { tell_unless_quiet(line); }

void complain(const char* command, const char* format, ...) {
  // Leaving before va_start means there is no list to end.
  if (quiet) return;
  va_list args;
  va_start(args, format);
  tell(command, format, args);
  va_end(args);
}

std::string file_line(const std::string& name, const std::string& text) {
  return quote_name(name) + ": " + escape_text(text) + "\n";
}

std::string fault_line(const char* command, const std::string& name, const std::string& text) {
  return command_prefix(command) + file_line(name, text);
}

// Writes to the caller's stream whether or not quiet is set, unlike report_file.
void tell_about(FILE* to, const char* name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = file_line(name, formatted(format, args));
  va_end(args);
  std::fwrite(line.data(), 1, line.size(), to);
}

void report_file(const char* command, const char* name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = command_prefix(command) + file_line(name, formatted(format, args));
  va_end(args);
  tell_unless_quiet(line);
}

void report_place(const char* command, const char* name, uint64_t line, uint64_t column,
                  const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = command_prefix(command) + quote_name(name) + ":" + std::to_string(line) + ":" +
                    std::to_string(column) + ": " + escape_text(formatted(format, args)) + "\n";
  va_end(args);
  tell_unless_quiet(out);
}

int complain_try_help(const char* command, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Calls tell rather than complain, which would drop the message under -q.
  tell(command, format, args);
  va_end(args);
  // The translated text serves as the format here, so a translation must keep its single %s.
  if (command) std::fprintf(stderr, catalogue::text("Try 'rorezivi-cli %s --help'.\n"), command);
  else std::fputs(catalogue::text("Try 'rorezivi-cli --help'.\n"), stderr);
  return kExitUsage;
}
