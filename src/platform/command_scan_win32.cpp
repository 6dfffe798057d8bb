// The stretch finder on Windows: no vector kernels, the walk checks every command.
#include "platform/command_scan_system.h"

namespace command_scan::system {

Kernel kernel(Path) { return nullptr; }

}  // namespace command_scan::system
