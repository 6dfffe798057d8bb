// The record of what the Win32 back end showed, written through the shared record log.
#include "platform/backends/win32/record.h"

namespace win::win32 {

std::string one_line(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != '\r') kept += c;  // Windows' own texts end their lines with CR LF
  return win::one_line(kept);
}

}  // namespace win::win32
