// The record of what a desktop back end showed, for window tests: one line per thing,
// appended to the file that the environment variable RZ_RECORD names (nothing without it).
// Texts are UTF-8; line breaks inside a text are written as "\n".
#pragma once
#include <string>
#include <string_view>

namespace win {

// Opens the file RZ_RECORD names, once; without the variable nothing is ever written.
void open_record_from_environment();
bool recording();
// Appends one line and flushes it, so that a test reading the file sees it at once.
void record(std::string_view line);
// The text with its line breaks and tabs written as the two characters "\n" and "\t", and
// every CR left out (Windows' own texts end their lines with CR LF).
std::string one_line(std::string_view text);

}  // namespace win
