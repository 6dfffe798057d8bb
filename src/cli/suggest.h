// The word a user most likely meant by one the tool does not know: "did you mean render?"
// after "rendr", "--width" after "--widht", and a few words of other programs that mean one
// of ours ("--inverse" for "--invers").
#pragma once
#include <span>
#include <string>
#include <string_view>

// The distance of two words: insertions, deletions, changes and swaps of two neighbours,
// each counted one.
size_t edit_distance(std::string_view a, std::string_view b);

// "; did you mean WORD?" for the known word nearest to `typed` (a word of the table of
// synonyms first, when it is known), or "" when none is near enough: at most one edit in
// a word of up to four characters, two in a longer one.
std::string did_you_mean(std::string_view typed, std::span<const char* const> known);
