// Looks texts up in the chosen catalogue of translations, by their source text.
#include "platform/catalogue.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/codepage.h"
#include "platform/language.h"

namespace catalogue {

namespace {

// Holds the one current language, null until choose finds a match, and every lookup reads it. A
// text is sought by its UTF-8 source, code page 1251 texts being converted on the way in and out,
// and comes back as the caller's own pointer when untranslated.
const Language*& chosen_language() {
  static const Language* language = nullptr;
  return language;
}

const Language* find(const std::string& name) {
  for (const Language& l : languages())
    if (name == l.name) return &l;
  return nullptr;
}

}  // namespace

const char* choose(const std::vector<std::string>& wanted) {
  const Language* found = nullptr;
  for (const std::string& w : wanted) {
    found = find(w);
    // Both forms are tried before the next wish: "pt_BR" then "ru" takes "pt" if there is no
    // "pt_BR".
    if (!found) found = find(language::language_part(w));
    if (found) break;
  }
  chosen_language() = found;
  return chosen();
}

const char* chosen() { return chosen_language() ? chosen_language()->name : ""; }

const char* text(const char* source) {
  const Language* l = chosen_language();
  if (!l || !source) return source;
  const auto at =
      std::lower_bound(l->entries.begin(), l->entries.end(), source,
                       [](const Entry& e, const char* s) { return std::strcmp(e.source, s) < 0; });
  return at != l->entries.end() && std::strcmp(at->source, source) == 0 ? at->text : source;
}

const char* text_cp1251(const char* source) {
  if (!chosen_language() || !source) return source;
  const std::string utf8 = cp::cp1251_to_utf8(source);
  const char* found = text(utf8.c_str());
  // The same pointer back means no translation, and utf8 dies on return.
  if (found == utf8.c_str()) return source;
  // Never destroyed: the program keeps the pointers for as long as it runs.
  static auto* kept = new std::map<std::string, std::string>;
  // Map nodes never move, so earlier pointers survive later insertions.
  auto [at, fresh] = kept->try_emplace(found);
  if (fresh) at->second = cp::utf8_to_cp1251(found);
  return at->second.c_str();
}

}  // namespace catalogue
