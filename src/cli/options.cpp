// Reads a command's arguments by its table of options and tells their faults in its words.
#include "cli/options.h"

#include <cctype>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/messages.h"
#include "cli/suggest.h"
#include "platform/catalogue.h"
#include "platform/path_split.h"

namespace {

bool is(const char* a, const char* name) { return name && !std::strcmp(a, name); }

// The row of a long option word ("--size" or "--size=640x480", given without the value),
// or null.
const Option* find_long(const Command& c, const std::string& name) {
  for (const Option& o : c.options)
    if (is(name.c_str(), o.long_name)) return &o;
  return nullptr;
}

// The row of the short option letter, or null.
const Option* find_short(const Command& c, char letter) {
  for (const Option& o : c.options)
    if (o.short_name && o.short_name[1] == letter && o.short_name[2] == 0) return &o;
  return nullptr;
}

// A path in the one form the tool holds and shows paths in (platform/path_split.h), rewritten
// in place in the word of the command line it came in.
char* as_path(char* word) {
  path_split::to_program_form({word, std::strlen(word)});
  return word;
}

bool is_word(const char* v, const char* const* words) {
  for (; *words; ++words)
    if (!std::strcmp(v, *words)) return true;
  return false;
}

// Takes the value (null for a flag) into the row's target; false when the value is refused.
bool take(const OptionValue& value, const char* v) {
  const char* end = v ? v + std::strlen(v) : nullptr;
  switch (value.kind) {
    case OptionKind::flag: *value.on = true; return true;
    case OptionKind::number:
      return read_decimal(v, end, value.lo, value.hi, value.longest, value.first);
    case OptionKind::pair:
    case OptionKind::share: {
      const char* mid = std::strchr(v, value.separator);
      int a = 0, b = 0;
      if (!mid || !read_decimal(v, mid, value.lo, value.hi, value.longest, &a) ||
          !read_decimal(mid + 1, end, value.lo, value.hi, value.longest, &b))
        return false;
      if (value.kind == OptionKind::share && a > b) return false;
      *value.first = a;
      *value.second = b;
      return true;
    }
    case OptionKind::word:
      if (!is_word(v, value.words)) return false;
      *value.text = v;
      return true;
    case OptionKind::path:
    case OptionKind::text: *value.text = v; return true;
  }
  return false;
}

// The refusals, in the one form of every command.
struct Teller {
  const Command& c;
  Refusal& r;

  Reading say(std::string text) {
    r.text = std::move(text);
    return Reading::refused;
  }
  Reading unknown(const std::string& word) {
    const char* what = c.unknown ? c.unknown : to_translate("unknown option");
    return say(std::string(catalogue::text(what)) + " '" + word + "'" + suggestion(word));
  }
  // The nearest option of the table to an unknown one: by its spelling, or for a single
  // letter the same letter in the other case ("-w" for "-W").
  std::string suggestion(const std::string& word) const {
    if (word.size() < 2 || word[0] != '-') return {};
    if (word.size() == 2) {
      const char other = char(std::isupper(static_cast<unsigned char>(word[1]))
                                  ? std::tolower(static_cast<unsigned char>(word[1]))
                                  : std::toupper(static_cast<unsigned char>(word[1])));
      const Option* o = other != word[1] ? find_short(c, other) : nullptr;
      return o ? printed(catalogue::text("; did you mean %s?"), o->short_name) : std::string();
    }
    std::vector<const char*> names = {"--help"};
    for (const Option& o : c.options) {
      if (o.long_name) names.push_back(o.long_name);
      if (o.short_name) names.push_back(o.short_name);
    }
    return did_you_mean(word, names);
  }
  Reading missing(const Option& o, const std::string& written) {
    if (!o.needs) return unknown(written);
    return say(written + " " + catalogue::text(o.needs));
  }
  Reading refused(const Option& o, const std::string& written, const char* value) {
    return say(written + " " + catalogue::text(o.wants ? o.wants : o.needs) + ": '" + value + "'");
  }
  // -h or --help with other arguments: a run asked to do something never ends in the help
  // alone, as if it had been done. Other tools' -h is often the height: that is named.
  Reading help_among_others(const std::string& written) {
    std::string text =
        printed(catalogue::text("%s shows the help only when given alone (rorezivi-cli %s --help)"),
                written.c_str(), c.name);
    if (const Option* height = find_short(c, 'H'))
      text += printed(catalogue::text("; did you mean -H (%s)?"), height->long_name + 2);
    r.one_line = true;
    return say(text);
  }
  Reading extra(const char* word) {
    if (c.most == 0 || !c.extra) return unknown(word);
    return say(std::string(catalogue::text(c.extra)) + ": '" + word + "'");
  }
};

}  // namespace

bool read_decimal(const char* begin, const char* end, int lo, int hi, int longest, int* out) {
  if (begin == end || (longest > 0 && end - begin > longest)) return false;
  int64_t v = 0;
  for (const char* p = begin; p != end; ++p) {
    if (*p < '0' || *p > '9') return false;
    if (v <= hi) v = v * 10 + (*p - '0');  // past hi it only has to stay past it
  }
  if (v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

void (*options_seen)(const Command& command) = nullptr;

Reading read_options(const Command& c, int argc, char** argv, std::vector<const char*>& operands,
                     Refusal& refusal) {
  if (options_seen) options_seen(c);
  Teller tell{c, refusal};
  std::vector<bool> given(c.options.size());
  // Takes the option's value: `inline_value` when the word carried one, else the next
  // argument; `written` is the option as the message names it.
  int i = 0;
  auto take_value = [&](const Option& o, const std::string& written,
                        char* inline_value) -> Reading {
    given[size_t(&o - c.options.data())] = true;
    char* v = inline_value;
    if (o.value.kind == OptionKind::flag) {
      if (v)
        return tell.say(printed(catalogue::text("%s takes no value: '%s'"), written.c_str(), v));
      take(o.value, nullptr);
      return Reading::go_on;
    }
    if (!v) {
      if (i + 1 >= argc) return tell.missing(o, written);
      v = argv[++i];
    }
    if (o.value.file) as_path(v);
    if (o.value.kind == OptionKind::path && !*v) return tell.missing(o, written);
    if (!take(o.value, v)) return tell.refused(o, written, v);
    return Reading::go_on;
  };
  bool options = true;
  for (; i < argc; ++i) {
    char* a = argv[i];
    if (options && !std::strcmp(a, "--")) {
      options = false;
      continue;
    }
    if (!options || a[0] != '-' || a[1] == 0) {
      if (operands.size() >= c.most) return tell.extra(a);
      operands.push_back(as_path(a));
      continue;
    }
    if (a[1] == '-') {  // --name or --name=value
      char* eq = std::strchr(a, '=');
      const std::string name = eq ? std::string(a, size_t(eq - a)) : std::string(a);
      if (name == "--help") {
        if (eq)
          return tell.say(printed(catalogue::text("%s takes no value: '%s'"), "--help", eq + 1));
        if (argc != 1) return tell.help_among_others("--help");
        return Reading::help;
      }
      const Option* o = find_long(c, name);
      if (!o) return tell.unknown(name);
      const Reading r = take_value(*o, name, eq ? eq + 1 : nullptr);
      if (r != Reading::go_on) return r;
      continue;
    }
    // One short option or several bundled: each letter a flag, up to one that takes a value,
    // which takes the rest of the word (or the next argument).
    for (char* p = a + 1; *p; ++p) {
      const std::string written = std::string("-") + *p;
      if (*p == 'h') {
        // Alone, "-h" (or "-help", as some type it) is the help.
        const bool alone = argc == 1 && p == a + 1 && (!p[1] || !std::strcmp(a, "-help"));
        if (!alone) return tell.help_among_others("-h");
        return Reading::help;
      }
      const Option* o = find_short(c, *p);
      // A word whose first letter is no option is named whole: "-frobnicate", not "-f".
      if (!o) return tell.unknown(p == a + 1 ? std::string(a) : written);
      const bool takes = o->value.kind != OptionKind::flag;
      const Reading r = take_value(*o, written, takes && p[1] ? p + 1 : nullptr);
      if (r != Reading::go_on) return r;
      if (takes) break;
    }
  }
  if (operands.size() < c.fewest)
    return tell.say(catalogue::text(c.none ? c.none : to_translate("no file named")));
  for (size_t k = 0; k < c.options.size(); ++k)
    if (c.options[k].required && !given[k]) return tell.say(catalogue::text(c.options[k].required));
  return Reading::go_on;
}

int tell_refusal(const Command& c, const Refusal& refusal) {
  if (refusal.one_line) {
    complain(c.name, "%s", refusal.text.c_str());
    return kExitUsage;
  }
  return complain_try_help(c.name, "%s", refusal.text.c_str());
}
int read_arguments(const Command& c, int argc, char** argv, std::vector<const char*>& operands) {
  Refusal refusal;
  switch (read_options(c, argc, argv, operands, refusal)) {
    case Reading::go_on: return -1;
    case Reading::help: c.usage(stdout); return kExitOk;
    case Reading::refused: break;
  }
  return tell_refusal(c, refusal);
}
