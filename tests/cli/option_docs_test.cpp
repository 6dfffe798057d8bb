// The help, the manual page and the bash, zsh and fish completions of every command name
// exactly the options of the command's table, each with a value where the table's takes one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"

namespace {

using OptionSet = std::map<std::string, bool>;      // "-j", "--jobs": whether it takes a value
using Commands = std::map<std::string, OptionSet>;  // by the command's name
using Texts = std::map<std::string, std::string>;   // by the command's name

struct Tool {
  const char* name;
  int (*run)(int, char**);
};
const Tool kTools[] = {
    {"check", cli_check},         {"info", cli_info},     {"render", cli_render},
    {"dump", cli_dump},           {"build", cli_build},   {"salvage", cli_salvage},
    {"thumbnail", cli_thumbnail}, {"glyphs", cli_glyphs},
};

// ---- the truth: each command's table, and its help, from a run with --help

OptionSet seen;
void note_table(const Command& c) {
  for (const Option& o : c.options) {
    const bool value = o.value.kind != OptionKind::flag;
    if (o.short_name) seen[o.short_name] = value;
    if (o.long_name) seen[o.long_name] = value;
  }
}

struct Truth {
  Commands tables;  // the reader answers -h and --help for every command
  Texts helps;
};

const Truth& truth() {
  static const Truth t = [] {
    Truth t;
    options_seen = note_table;
    for (const Tool& tool : kTools) {
      seen = {{"-h", false}, {"--help", false}};
      std::fflush(stdout);
      FILE* captured = std::tmpfile();
      if (!captured) continue;  // the command is then missing, and the first test says so
      const int kept = dup(fileno(stdout));
      dup2(fileno(captured), fileno(stdout));
      char help[] = "--help";
      char* argv[] = {help, nullptr};
      tool.run(1, argv);
      std::fflush(stdout);
      dup2(kept, fileno(stdout));
      close(kept);
      std::rewind(captured);
      std::string text;
      for (int c; (c = std::fgetc(captured)) != EOF;) text += char(c);
      std::fclose(captured);
      t.tables[tool.name] = seen;
      t.helps[tool.name] = text;
    }
    options_seen = nullptr;
    return t;
  }();
  return t;
}

std::string read_text(const std::string& path) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
}

// ---- options in prose: the help, and the manual once its markup is taken off

// Ends a tag (a .TP line of the manual, an option column of the help): what follows is
// its description, never its value.
const char* const kBreak = "\x01";

bool is_option(const std::string& w) {
  if (w.size() == 2) return w[0] == '-' && std::isalpha(static_cast<unsigned char>(w[1]));
  if (w.size() < 4 || w.compare(0, 2, "--") || !std::islower(static_cast<unsigned char>(w[2])))
    return false;
  for (char c : w)
    if (!(std::islower(static_cast<unsigned char>(c)) ||
          std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
      return false;
  return w.back() != '-';
}

// A value's name as the help and the manual write it: N, OUTDIR, K/N, WxH, X:Y, FILE.zo,
// or the words it may be, none|COLOUR.
bool is_value_name(const std::string& w) {
  if (w.find('|') != std::string::npos) return true;
  size_t i = 0;
  auto caps = [&] {
    const size_t from = i;
    while (i < w.size() && std::isupper(static_cast<unsigned char>(w[i]))) ++i;
    return i > from;
  };
  if (!caps()) return false;
  if (i < w.size() && (w[i] == 'x' || w[i] == ':' || w[i] == '/')) {
    ++i;
    if (!caps()) return false;
  }
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && std::islower(static_cast<unsigned char>(w[i]))) ++i;
  }
  return i == w.size();
}

std::string trimmed(const std::string& w) {
  size_t b = 0, e = w.size();
  while (b < e && std::strchr("([\"'", w[b])) ++b;
  while (e > b && std::strchr(")]\"',;:.", w[e - 1])) --e;
  return w.substr(b, e - b);
}

// Every option the text names; one takes a value when some mention of it has a value's name
// after it. "-j, --jobs N" gives -j the value of --jobs.
OptionSet options_in_prose(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == kBreak[0]) {
      if (!w.empty()) words.push_back(w);
      w.clear();
      words.push_back(kBreak);
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      // Two spaces within a line end the help's option column.
      if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ' && i > 0 && text[i - 1] != ' ' &&
          text[i - 1] != '\n')
        words.push_back(kBreak);
    } else {
      w += c;
    }
  }
  OptionSet found;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string name = trimmed(words[i]);
    if (!is_option(name)) continue;
    // A value follows an option that nothing closes: "[-j N]", not "[--no-offsets] FILE".
    const bool open = words[i].compare(words[i].size() - name.size(), std::string::npos, name) == 0;
    const std::string next = i + 1 < words.size() ? words[i + 1] : "";
    bool value = open && next != kBreak && is_value_name(trimmed(next));
    const bool paired = name.size() == 2 && words[i].back() == ',' && is_option(trimmed(next));
    if (paired) {
      const std::string after = i + 2 < words.size() ? words[i + 2] : "";
      value = after != kBreak && is_value_name(trimmed(after));
    }
    found[name] = found[name] || value;
  }
  return found;
}

// The manual's text without its markup: fonts, escapes and macros gone, each tag of a .TP
// item followed by a break.
std::string manual_text(const std::string& source) {
  std::string out;
  std::istringstream in(source);
  bool tag_next = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.compare(0, 3, ".\\\"")) continue;
    std::string text = line;
    if (!line.empty() && line[0] == '.') {
      const size_t space = line.find(' ');
      const std::string macro =
          line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
      if (macro == "TP") {
        tag_next = true;
        out += "\n";
        continue;
      }
      // The arguments, quoted or not; the alternating macros (.BR, .BI, .IR...) run them
      // together, .B and .I part them by spaces.
      std::vector<std::string> args;
      if (space != std::string::npos) {
        std::string a;
        bool quoted = false, any = false;
        for (size_t i = space + 1; i <= line.size(); ++i) {
          const char c = i < line.size() ? line[i] : ' ';
          if (c == '"') {
            quoted = !quoted;
            any = true;
          } else if (c == ' ' && !quoted) {
            if (any || !a.empty()) args.push_back(a);
            a.clear();
            any = false;
          } else {
            a += c;
          }
        }
      }
      const bool alternating =
          macro.size() == 2 && std::strchr("BIR", macro[0]) && std::strchr("BIR", macro[1]);
      text.clear();
      for (size_t k = 0; k < args.size(); ++k) text += (k && !alternating ? " " : "") + args[k];
      if (macro == "SS" || macro == "SH") text = "\n." + macro + " " + text + kBreak;
    }
    replace_all(text, "\\-", "-");
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"}) replace_all(text, font, "");
    replace_all(text, "\\(mu", "x");
    out += text + (tag_next ? kBreak : "") + "\n";
    tag_next = false;
  }
  return out;
}

// Each command's part of the manual: its .SS paragraphs under COMMANDS, named by the
// heading's first word; every command has -h and --help from OPTIONS, which tells them once
// for all.
Commands options_in_manual(const std::string& source) {
  const std::string text = manual_text(source);
  Texts parts;
  std::string shared, *into = nullptr;
  bool commands = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.compare(0, 4, ".SH ")) {
      commands = line.find("COMMANDS") != std::string::npos;
      into = line.find("OPTIONS") != std::string::npos ? &shared : nullptr;
      continue;
    }
    if (commands && !line.compare(0, 4, ".SS ")) {
      const std::string heading = line.substr(4);
      into = &parts[heading.substr(0, heading.find(' '))];
    }
    if (into) *into += line + "\n";
  }
  const OptionSet all = options_in_prose(shared);
  Commands found;
  for (const auto& [command, part] : parts) {
    found[command] = options_in_prose(part);
    for (const char* help : {"-h", "--help"})
      if (all.count(help)) found[command][help] = all.at(help);
  }
  return found;
}

// ---- the completions, read as each shell would read them

// The text of a case arm "NAME)" from its pattern up to its ";;", after `from`.
Texts case_arms(const std::string& text, const std::string& from) {
  Texts arms;
  const size_t start = text.find(from);
  if (start == std::string::npos) return arms;
  std::istringstream in(text.substr(start + from.size()));
  std::string line, *into = nullptr;
  int depth = 0;
  while (std::getline(in, line)) {
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    if (!line.compare(b, 4, "case")) ++depth;
    if (!line.compare(b, 4, "esac") && depth-- == 0) break;
    // A pattern: words and alternatives, "check)", "-o | --output)", "*)".
    const size_t paren = line.find(')', b);
    if (depth == 0 && !into && paren != std::string::npos &&
        line.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_|* ", b) == paren) {
      into = &arms[line.substr(b, paren - b)];
      line = line.substr(paren + 1);
    }
    if (into) *into += line + "\n";
    if (into && line.find(";;") != std::string::npos && depth == 0) into = nullptr;
  }
  return arms;
}

// bash: each command's list of options, with the shared lists in it; those that `case $prev`
// completes a value for take one, and the words every list ends with are every command's.
Commands options_in_bash(const std::string& text) {
  std::map<std::string, std::string> lists;
  for (size_t at = 0; (at = text.find("local ", at)) != std::string::npos; ++at) {
    const size_t eq = text.find("=\"", at);
    const size_t name_end = text.find_first_of(" =\n", at + 6);
    if (eq == std::string::npos || eq != name_end) continue;
    lists["$" + text.substr(at + 6, eq - at - 6)] =
        text.substr(eq + 2, text.find('"', eq + 2) - eq - 2);
  }
  auto words = [&](const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) {
      if (lists.count(w)) {
        std::istringstream more(lists[w]);
        for (std::string m; more >> m;) out.push_back(m);
      } else {
        out.push_back(w);
      }
    }
    return out;
  };
  OptionSet with_value;
  for (const auto& [pattern, arm] : case_arms(text, "case $prev in"))
    for (const std::string& w : words(pattern))
      if (w != "|") with_value[w] = true;
  std::vector<std::string> every;
  const std::string ending = "compgen -W \"$options ";
  if (const size_t at = text.find(ending); at != std::string::npos)
    every = words(
        text.substr(at + ending.size(), text.find('"', at + ending.size()) - at - ending.size()));
  Commands found;
  for (const auto& [command, arm] : case_arms(text, "case $command in")) {
    const size_t at = arm.find("options=\"");
    if (at == std::string::npos) continue;
    std::vector<std::string> list = words(arm.substr(at + 9, arm.find('"', at + 9) - at - 9));
    list.insert(list.end(), every.begin(), every.end());
    for (const std::string& w : list) found[command][w] = with_value.count(w) > 0;
  }
  return found;
}

// The words of a zsh command line, quotes taken off and braces expanded; a word that is a
// whole $name stays as it is.
std::vector<std::string> zsh_words(const std::string& text) {
  std::vector<std::string> out;
  std::vector<std::string> word;  // the word's expansions so far
  bool started = false;
  auto add = [&](const std::string& piece) {
    if (word.empty()) word = {""};
    for (std::string& w : word) w += piece;
    started = true;
  };
  auto end = [&] {
    if (started) out.insert(out.end(), word.begin(), word.end());
    word.clear();
    started = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      if (text[++i] == '\n') end();
      else add(std::string(1, text[i]));
    } else if (c == '\'' || c == '"') {
      const size_t close = std::min(text.find(c, i + 1), text.size());
      add(text.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '{' && text.find('}', i) != std::string::npos) {
      const size_t close = text.find('}', i);
      std::vector<std::string> grown;
      if (word.empty()) word = {""};
      std::istringstream alts(text.substr(i + 1, close - i - 1));
      for (std::string alt; std::getline(alts, alt, ',');)
        for (const std::string& w : word) grown.push_back(w + alt);
      word = grown;
      started = true;
      i = close;
    } else if (c == ' ' || c == '\n' || c == '\t') {
      end();
    } else {
      add(std::string(1, c));
    }
  }
  end();
  return out;
}

// zsh: the option items each command's _arguments is given, the shared arrays in them; an
// item with an argument after its description, "-j+[...]:number", takes a value.
Commands options_in_zsh(const std::string& text) {
  std::map<std::string, std::vector<std::string>> arrays;
  for (size_t at = 0; (at = text.find("local -a ", at)) != std::string::npos; ++at) {
    const size_t eq = text.find("=(", at);
    const std::string name = "$" + text.substr(at + 9, eq - at - 9);
    // The array runs to its closing parenthesis, outside the quotes.
    size_t i = eq + 2;
    for (char quote = 0; i < text.size() && (quote || text[i] != ')'); ++i)
      if (quote ? text[i] == quote : (text[i] == '\'' || text[i] == '"'))
        quote = quote ? 0 : text[i];
    arrays[name] = zsh_words(text.substr(eq + 2, i - eq - 2));
  }
  Commands found;
  for (const auto& [command, arm] : case_arms(text, "case $words[1] in")) {
    const size_t at = arm.find("_arguments");
    if (at == std::string::npos) continue;
    OptionSet& options = found[command];
    std::vector<std::string> items;
    for (const std::string& w : zsh_words(arm.substr(at + 10, arm.find("&&") - at - 10))) {
      if (arrays.count(w)) items.insert(items.end(), arrays[w].begin(), arrays[w].end());
      else items.push_back(w);
    }
    for (std::string item : items) {
      if (item[0] == '(') item = item.substr(item.find(')') + 1);
      if (!item.empty() && item[0] == '*') item = item.substr(1);
      if (item.size() < 2 || item[0] != '-' || item == "-s" || item == "-C" || item == "-S")
        continue;
      size_t end = item.find_first_of("[:");
      std::string name = item.substr(0, end);
      for (const char* mark : {"=-", "=", "+", "-"})
        if (name.size() >= std::strlen(mark) + 2 &&
            !name.compare(name.size() - std::strlen(mark), std::string::npos, mark)) {
          name.resize(name.size() - std::strlen(mark));
          break;
        }
      if (end != std::string::npos && item[end] == '[') {
        while (++end < item.size() && item[end] != ']')
          if (item[end] == '\\') ++end;
        ++end;
      }
      options[name] = end < item.size() && item[end] == ':';
    }
  }
  return found;
}

// fish: every "complete" line with -s or -l, for the commands of its condition; -x or -r
// asks for a value.
Commands options_in_fish(const std::string& text) {
  std::map<std::string, std::string> vars;
  Commands found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(' ') != std::string::npos &&
        line[line.find_first_not_of(' ')] == '#')
      continue;
    std::vector<std::string> words;
    std::string w;
    bool started = false;
    auto expand = [&](std::string s) {
      for (const auto& [name, value] : vars) replace_all(s, "$" + name, value);
      return s;
    };
    for (size_t i = 0; i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (c == '\'' || c == '"') {
        const size_t close = std::min(line.find(c, i + 1), line.size());
        const std::string inside = line.substr(i + 1, close - i - 1);
        w += c == '"' ? expand(inside) : inside;
        started = true;
        i = close;
      } else if (c == ' ') {
        if (started) words.push_back(w);
        w.clear();
        started = false;
      } else {
        w += c;
        started = true;
      }
    }
    if (words.size() > 2 && words[0] == "set" && words[1] == "-l") {
      std::string value;
      for (size_t k = 3; k < words.size(); ++k) value += (k > 3 ? " " : "") + expand(words[k]);
      vars[words[2]] = value;
      continue;
    }
    if (words.empty() || words[0] != "complete") continue;
    std::vector<std::string> names, commands;
    bool value = false;
    for (size_t k = 1; k < words.size(); ++k) {
      const std::string& a = words[k];
      if ((a == "-s" || a == "-l") && k + 1 < words.size())
        names.push_back((a == "-s" ? "-" : "--") + words[++k]);
      else if (a == "-x" || a == "-r" || a == "--exclusive" || a == "--require-parameter")
        value = true;
      else if (a == "-n" && k + 1 < words.size()) {
        std::istringstream condition(words[++k]);
        std::string first, c;
        condition >> first;
        if (first != "__fish_seen_subcommand_from") continue;
        while (condition >> c && c.back() != ';') commands.push_back(c);
        if (!c.empty() && c.back() == ';') commands.push_back(c.substr(0, c.size() - 1));
      } else if (a == "-c" || a == "-d" || a == "-a") {
        ++k;
      }
    }
    for (const std::string& command : commands)
      if (command != "help")
        for (const std::string& name : names) found[command][name] = value;
  }
  return found;
}

// ---- the comparison

enum class Place { help, manual, bash, zsh, fish };
const char* const kPlaceNames[] = {"the help", "the manual", "bash", "zsh", "fish"};

struct Docs {
  Texts helps;
  std::string manual = read_text("man/rorezivi-cli.1.in");
  std::string bash = read_text("data/completion/rorezivi-cli.bash");
  std::string zsh = read_text("data/completion/_rorezivi-cli");
  std::string fish = read_text("data/completion/rorezivi-cli.fish");
};

Commands options_in(const Docs& docs, Place place) {
  switch (place) {
    case Place::help: {
      Commands found;
      for (const auto& [command, text] : docs.helps) found[command] = options_in_prose(text);
      return found;
    }
    case Place::manual: return options_in_manual(docs.manual);
    case Place::bash: return options_in_bash(docs.bash);
    case Place::zsh: return options_in_zsh(docs.zsh);
    case Place::fish: return options_in_fish(docs.fish);
  }
  return {};
}

// What a place says otherwise than the tables, a line each.
std::vector<std::string> disagreements(const Commands& tables, const Commands& told, Place place) {
  const std::string where = kPlaceNames[int(place)];
  std::vector<std::string> out;
  for (const auto& [command, table] : tables) {
    const auto it = told.find(command);
    if (it == told.end()) {
      out.push_back(where + " has no " + command);
      continue;
    }
    for (const auto& [name, value] : table) {
      const auto o = it->second.find(name);
      if (o == it->second.end()) out.push_back(command + ": " + where + " lacks " + name);
      else if (o->second != value)
        out.push_back(command + ": " + where + " gives " + name +
                      (value ? " no value" : " a value"));
    }
    for (const auto& [name, value] : it->second)
      if (!table.count(name))
        out.push_back(command + ": " + where + " names " + name + ", not an option of it");
  }
  for (const auto& [command, options] : told)
    if (!tables.count(command)) out.push_back(where + " tells of " + command + ", no command");
  return out;
}

std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& line : v) s += "  " + line + "\n";
  return s;
}

TEST(OptionDocs, EveryPlaceTellsTheTables) {
  const Truth& t = truth();
  ASSERT_EQ(t.tables.size(), std::size(kTools));
  Docs docs;
  docs.helps = t.helps;
  for (Place place : {Place::help, Place::manual, Place::bash, Place::zsh, Place::fish})
    EXPECT_EQ(lines(disagreements(t.tables, options_in(docs, place), place)), "")
        << kPlaceNames[int(place)];
}

// Drift planted in a copy of each place, and in a table: each is told.
TEST(OptionDocs, PlantedDriftIsTold) {
  struct Case {
    Place place;
    const char* command;  // whose help is changed; any other place is one text for all
    const char* from;
    const char* to;
    const char* told;
  };
  const Case cases[] = {
      {Place::help, "check", "--json", "", "check: the help lacks --json"},
      {Place::help, "render", "--line-width N", "--line-width",
       "render: the help gives --line-width no value"},
      {Place::help, "dump", "--no-offsets", "--no-offsets N",
       "dump: the help gives --no-offsets a value"},
      {Place::help, "glyphs", "-o, --output", "-o, --frobnicate",
       "glyphs: the help names --frobnicate"},
      {Place::manual, nullptr, "\\-\\-no\\-offsets", "\\-\\-offsets",
       "dump: the manual lacks --no-offsets"},
      {Place::manual, nullptr, "\"\\fR, \\fP\\-\\-output\" \" FILE.zo\"",
       "\"\\fR, \\fP\\-\\-output\"", "build: the manual gives --output no value"},
      {Place::manual, nullptr, ".SS \"glyphs", ".SS \"glyph", "the manual has no glyphs"},
      {Place::bash, nullptr, "check) options=\"-q --quiet --json", "check) options=\"-q --quiet",
       "check: bash lacks --json"},
      {Place::bash, nullptr, " | --aspect |", " |", "render: bash gives --aspect no value"},
      {Place::bash, nullptr, "-o | --output | --render)", "-o | --output | --render | --trace)",
       "render: bash gives --trace a value"},
      {Place::zsh, nullptr, "'--update[", "'--upd[", "render: zsh lacks --update"},
      {Place::zsh, nullptr, "'--line-width=[line width in pixels]:line width'",
       "'--line-width=[line width in pixels]'", "thumbnail: zsh gives --line-width no value"},
      {Place::zsh, nullptr, "{-s+,--size=}'[the largest side in pixels]:size'",
       "{-s,--size}'[the largest side in pixels]'", "thumbnail: zsh gives -s no value"},
      {Place::fish, nullptr, "from salvage\" -l render -r", "from salvage\" -l render",
       "salvage: fish gives --render no value"},
      {Place::fish, nullptr, "from check info\" -l json", "from info\" -l json",
       "check: fish lacks --json"},
      {Place::fish, nullptr, "-l trace -d", "-l trace -x -d", "render: fish gives --trace a value"},
  };
  const Truth& t = truth();
  for (const Case& c : cases) {
    Docs docs;
    docs.helps = t.helps;
    std::string& text = c.place == Place::help     ? docs.helps[c.command]
                        : c.place == Place::manual ? docs.manual
                        : c.place == Place::bash   ? docs.bash
                        : c.place == Place::zsh    ? docs.zsh
                                                   : docs.fish;
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
    replace_all(text, c.from, c.to);
    const std::string told = lines(disagreements(t.tables, options_in(docs, c.place), c.place));
    EXPECT_NE(told.find(c.told), std::string::npos) << c.told << "\nwas told:\n" << told;
  }
  // An option added to a table and told nowhere else.
  Commands tables = t.tables;
  tables["info"]["--frobnicate"] = true;
  Docs docs;
  docs.helps = t.helps;
  for (Place place : {Place::help, Place::manual, Place::bash, Place::zsh, Place::fish})
    EXPECT_NE(lines(disagreements(tables, options_in(docs, place), place))
                  .find("info: " + std::string(kPlaceNames[int(place)]) + " lacks --frobnicate"),
              std::string::npos)
        << kPlaceNames[int(place)];
}

}  // namespace
