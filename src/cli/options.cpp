// Reads a command's arguments by its table of options and tells their faults in its words.
#include "cli/options.h"

#include <cstring>

#include "cli/cli.h"
#include "cli/messages.h"

namespace {

bool is(const char* a, const char* name) { return name && !std::strcmp(a, name); }

// The row an option word names, or null. The value, when the option takes one, is the next
// argument; a form that carries its value in the word itself would set *inline_value here.
const Option* find_option(const Command& c, const char* a, const char** inline_value) {
  *inline_value = nullptr;
  for (const Option& o : c.options)
    if (is(a, o.short_name) || is(a, o.long_name)) return &o;
  return nullptr;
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
    case OptionKind::pair: {
      const char* mid = std::strchr(v, value.separator);
      int a = 0, b = 0;
      if (!mid || !read_decimal(v, mid, value.lo, value.hi, value.longest, &a) ||
          !read_decimal(mid + 1, end, value.lo, value.hi, value.longest, &b))
        return false;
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

// The refusals, in the command's voice.
struct Teller {
  const Command& c;
  Refusal& r;
  bool usage_voice() const { return c.voice == Voice::usage; }

  Reading say(std::string text, bool with_usage) {
    r.text = std::move(text);
    r.usage = with_usage && usage_voice();
    return Reading::refused;
  }
  Reading unknown(const char* word) {
    return say(std::string(c.unknown) + (usage_voice() ? " '" : ": '") + word + "'", true);
  }
  // The option as written in the usage voice, by its first name in the other.
  const char* named(const Option& o, const char* written) const {
    return usage_voice() ? written : o.short_name ? o.short_name : o.long_name;
  }
  Reading missing(const Option& o, const char* written) {
    if (!o.needs) return unknown(written);
    return say(std::string(named(o, written)) + " " + o.needs, false);
  }
  Reading refused(const Option& o, const char* written, const char* value) {
    std::string text = std::string(named(o, written)) + " " + (o.wants ? o.wants : o.needs);
    if (!usage_voice()) text += std::string(": '") + value + "'";
    return say(text, false);
  }
  Reading extra(const char* word) {
    if (c.most == 0 || !c.extra) return unknown(word);
    return say(usage_voice() ? std::string(c.extra) : std::string(c.extra) + ": '" + word + "'",
               false);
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

Reading read_options(const Command& c, int argc, char** argv, std::vector<const char*>& operands,
                     Refusal& refusal) {
  Teller tell{c, refusal};
  std::vector<bool> given(c.options.size());
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    if (options && c.double_dash && !std::strcmp(a, "--")) {
      options = false;
      continue;
    }
    if (options && a[0] == '-' && a[1] != 0) {
      if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) return Reading::help;
      const char* v = nullptr;
      const Option* o = find_option(c, a, &v);
      if (!o) return tell.unknown(a);
      given[size_t(o - c.options.data())] = true;
      if (o->value.kind != OptionKind::flag && !v) {
        if (i + 1 >= argc) return tell.missing(*o, a);
        v = argv[++i];
      }
      if (o->value.kind == OptionKind::path && !*v) return tell.missing(*o, a);
      if (!take(o->value, v)) return tell.refused(*o, a, v);
      continue;
    }
    if (operands.size() >= c.most) return tell.extra(a);
    operands.push_back(a);
  }
  if (operands.size() < c.fewest) return tell.say(c.none, true);
  for (size_t k = 0; k < c.options.size(); ++k)
    if (c.options[k].required && !given[k]) return tell.say(c.options[k].required, true);
  return Reading::go_on;
}

int tell_refusal(const Command& c, const Refusal& refusal) {
  if (c.voice == Voice::try_help) return complain_try_help(c.name, "%s", refusal.text.c_str());
  complain(c.name, "%s", refusal.text.c_str());
  if (refusal.usage) c.usage(stderr);
  return kExitUsage;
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
