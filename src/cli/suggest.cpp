// Finds the known word nearest to an unknown one, for the tool's "did you mean" hints.
#include "cli/suggest.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

// Words other programs use for what ours are called, as a user types them.
struct Synonym {
  const char* typed;
  const char* meant;
};
constexpr Synonym kSynonyms[] = {
    {"--inverse", "--invers"},
    {"--invert", "--invers"},
    {"--negative", "--invers"},
    {"--prop", "--propor"},
    {"--proportional", "--propor"},
    {"--keep-aspect", "--propor"},
    {"--bg", "--background"},
    {"--colour", "--background"},
    {"--color", "--background"},
    {"--out", "--output"},
    {"--threads", "--jobs"},
    {"--silent", "--quiet"},
    {"--dir", "-d"},
    {"--outdir", "-d"},
    {"--output-dir", "-d"},
    {"validate", "check"},
    {"describe", "info"},
    {"convert", "render"},
    {"export", "render"},
    {"repair", "salvage"},
    {"thumb", "thumbnail"},
};

bool is_known(std::span<const char* const> known, const char* word) {
  return std::any_of(known.begin(), known.end(),
                     [&](const char* k) { return k && !std::strcmp(k, word); });
}

}  // namespace

size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the table: the one before last (for swaps), the last, and this one.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    before.swap(last);
    last.swap(row);
  }
  return last[b.size()];
}

std::string did_you_mean(std::string_view typed, std::span<const char* const> known) {
  for (const Synonym& s : kSynonyms)
    if (typed == s.typed && is_known(known, s.meant))
      return printed(catalogue::text("; did you mean %s?"), s.meant);
  // The dashes of an option are no part of what is weighed: "-widht" is near "--width".
  auto bare = [](std::string_view w) {
    while (!w.empty() && w.front() == '-') w.remove_prefix(1);
    return w;
  };
  const std::string_view word = bare(typed);
  const size_t most = word.size() <= 4 ? 1 : 2;
  const char* best = nullptr;
  size_t best_distance = most + 1;
  for (const char* k : known) {
    if (!k) continue;
    const std::string_view name = bare(k);
    if (name.size() < 2) continue;  // a single letter is near everything
    const size_t d = edit_distance(word, name);
    if (d < best_distance) best_distance = d, best = k;
  }
  return best ? printed(catalogue::text("; did you mean %s?"), best) : std::string();
}
