// The user's language, as the system tells it: which translation the texts shown come from.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace language {

// The languages the user asked for, most wanted first, each as its locale names it ("en_US",
// "de"): empty when the user's language is unset or the plain locale (C, C.UTF-8, POSIX),
// where the program's own texts show.
std::vector<std::string> user_languages();

// What the environment says, read through `variable`: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty names the locale; LANGUAGE, a list of languages split by
// ':', then orders the languages, unless that locale is the plain one. Nothing when none of
// the three is set; an empty list for the plain locale. Each name is cut before its code set
// and modifier ("ru_RU.UTF-8@x" is "ru_RU").
std::optional<std::vector<std::string>> environment_languages(
    const std::function<const char*(const char*)>& variable);

// "ru_RU" is "ru": the language part of a locale's name.
std::string language_part(const std::string& locale);

}  // namespace language
