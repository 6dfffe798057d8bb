// This machine's name as the desktop writes it into the file: URIs of its own files.
#pragma once
#include <string>

namespace machine {

// The host name that a dropped file: URI of this machine may carry (some file managers write
// it in place of an empty host): gethostname's answer on POSIX; empty on Windows, whose
// desktop drops paths, never URIs, and wherever the name cannot be had.
std::string host_name_in_uris();

}  // namespace machine
