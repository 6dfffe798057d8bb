// The user's language on Windows: the user's interface language, as "ll_CC".
#include <windows.h>

#include "platform/language_system.h"

namespace language::system {

std::vector<std::string> languages() {
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  char lang[16] = {}, country[16] = {};
  if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, lang, sizeof lang) <= 0) return {};
  std::string name = lang;
  if (GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, country, sizeof country) > 0)
    name += std::string("_") + country;
  return {name};
}

}  // namespace language::system
