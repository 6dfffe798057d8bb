// No host name in file: URIs on Windows: its desktop drops paths, never URIs.
#include "platform/host_name.h"

namespace machine {

std::string host_name_in_uris() { return {}; }

}  // namespace machine
