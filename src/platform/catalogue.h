// Translations of the programs' texts: one catalogue per language, built from the po/ files.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace catalogue {

// One translated text: the source text and its translation, both UTF-8.
struct Entry {
  const char* source;
  const char* text;
};
struct Language {
  const char* name;                // "en", "ru", "pt_BR": as the .po file is named
  std::span<const Entry> entries;  // sorted by source, byte by byte
};

// Every catalogue built in (generated from po/*.po at build time).
std::span<const Language> languages();

// Picks the catalogue of the first wanted language that has one, its country ("pt_BR") or its
// language alone ("pt"); none when no wanted language has one, where every text stays its
// source. Gives the name of the catalogue taken, or "".
const char* choose(const std::vector<std::string>& wanted);
// The chosen catalogue's name, "" when none.
const char* chosen();

// The translation of `source` (UTF-8) in the chosen catalogue; `source` itself when there is
// none, so that a text without a translation shows as written.
const char* text(const char* source);
// The same for a text in code page 1251, as the viewer holds its texts: the translation in
// 1251 too, kept for the rest of the run; `source` itself when there is none.
const char* text_cp1251(const char* source);

}  // namespace catalogue
