// The system's own answer for the user's language, asked when the environment names none.
#pragma once
#include <string>
#include <vector>

namespace language::system {

// On Windows the user's interface language (GetUserDefaultUILanguage); in the browser the
// page's languages (its ?lang= and the browser's own); nothing on POSIX, whose environment
// alone tells.
std::vector<std::string> languages();

}  // namespace language::system
