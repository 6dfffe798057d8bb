// The user's language: the environment's locale variables read as every system reads them.
#include "platform/language.h"

#include <cstdlib>

#include "platform/language_system.h"

namespace language {

namespace {

// Cuts at whichever of '.' and '@' comes first. With neither, the search gives npos and substr
// keeps the whole name.
std::string without_code_set(const std::string& name) {
  return name.substr(0, name.find_first_of(".@"));
}

// rfind from position 0 looks only at the start, so "C.UTF-8" counts as plain while "de_DE.UTF-8"
// doesn't.
bool plain_locale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

std::string language_part(const std::string& locale) {
  return locale.substr(0, locale.find_first_of("_-"));
}

std::optional<std::vector<std::string>> environment_languages(
    const std::function<const char*(const char*)>& variable) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // No value and an empty list differ for user_languages: only the first makes it ask the system.
  if (locale.empty()) return std::nullopt;
  std::vector<std::string> wanted;
  if (plain_locale(locale)) return wanted;
  const char* list = variable("LANGUAGE");
  std::string rest = list ? list : "";
  // "de:en_US.UTF-8::fr" gives de, en_US and fr: the empty piece is skipped, and the last one,
  // with no colon after it, ends the loop.
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    std::string one = without_code_set(rest.substr(0, colon));
    if (!one.empty()) wanted.push_back(one);
    rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
  }
  // A LANGUAGE that is unset or holds only colons leaves the locale itself as the one wish.
  if (wanted.empty()) wanted.push_back(without_code_set(locale));
  return wanted;
}

std::vector<std::string> user_languages() {
  auto from_environment = environment_languages([](const char* name) { return std::getenv(name); });
  return from_environment ? *from_environment : system::languages();
}

}  // namespace language
