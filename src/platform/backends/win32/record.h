// The record of what the Win32 back end showed, for window tests: one line per thing,
// appended to the file that the environment variable RZ_RECORD names (nothing without it).
// Texts are UTF-8; line breaks inside a text are written as "\n".
#pragma once
#include <string>
#include <string_view>

#include "platform/user/record_log.h"  // open_record_from_environment, recording, record

namespace win::win32 {

// The text with its line breaks and tabs written as "\n" and "\t", and the CR of Windows'
// CR LF line ends left out.
std::string one_line(std::string_view text);

}  // namespace win::win32
