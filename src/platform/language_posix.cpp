// The user's language on POSIX: the environment alone tells it.
#include "platform/language_system.h"

namespace language::system {

std::vector<std::string> languages() { return {}; }

}  // namespace language::system
