// The arguments of a command, read by one reader. The command gives a table of its options,
// one row each, and the reader fills each row's target from the arguments in their order,
// keeps the operands, ends the options at "--", answers -h and --help, and tells a fault in
// the command's own words:
//
//   const Option options[] = {
//       // short  long       value                            said when the value is missing
//       {"-q",    "--quiet", opt::flag(&quiet)},
//       {"-o",    nullptr,   opt::path(&out),                 "needs a file name"},
//       {nullptr, "--size",  opt::pair(&w, &h, 'x', 1, 8192), "needs WxH", "wants WxH, 1..8192"},
//   };
//
// An option's value is the next argument, whatever it is ("-o --help" names a file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// What an option takes after it.
enum class OptionKind {
  flag,    // nothing: *on becomes true
  number,  // a decimal number lo..hi: *first
  pair,    // two such numbers around a separator ("640x480"): *first, *second
  text,    // any text, even an empty one: *text
  path,    // a text that is not empty: *text
  word,    // one of a list of words: *text
};

struct OptionValue {
  OptionKind kind = OptionKind::flag;
  bool* on = nullptr;
  int* first = nullptr;
  int* second = nullptr;
  const char** text = nullptr;
  int lo = 0, hi = 0;                  // number, pair: the bounds of each number
  int longest = 0;                     // number, pair: most characters of a number; 0: any
  char separator = 0;                  // pair
  const char* const* words = nullptr;  // word: the words allowed, ended by a null
};

// The values, by kind; in a namespace of their own, as their names are everyday words.
namespace opt {
constexpr OptionValue flag(bool* on) { return {.kind = OptionKind::flag, .on = on}; }
constexpr OptionValue number(int* v, int lo, int hi, int longest = 0) {
  return {.kind = OptionKind::number, .first = v, .lo = lo, .hi = hi, .longest = longest};
}
constexpr OptionValue pair(int* a, int* b, char separator, int lo, int hi, int longest = 0) {
  return {.kind = OptionKind::pair,
          .first = a,
          .second = b,
          .lo = lo,
          .hi = hi,
          .longest = longest,
          .separator = separator};
}
constexpr OptionValue text(const char** v) { return {.kind = OptionKind::text, .text = v}; }
constexpr OptionValue path(const char** v) { return {.kind = OptionKind::path, .text = v}; }
constexpr OptionValue word(const char** v, const char* const* words) {
  return {.kind = OptionKind::word, .text = v, .words = words};
}
}  // namespace opt

// One row of a command's table. The texts follow the option's name in a message: "-o needs
// a file name", "--size wants WxH, each 1..8192: '0x0'".
struct Option {
  const char* short_name;  // "-j", or null
  const char* long_name;   // "--jobs", or null
  OptionValue value;
  const char* needs = nullptr;     // said when the value is missing or empty (path); null: the
                                   // option without its value is an unexpected word
  const char* wants = nullptr;     // said when the value is refused; null: `needs`
  const char* required = nullptr;  // said when the option is not given; null: it may be left out
};

// How a command tells a fault in its arguments.
enum class Voice {
  // "rorezivi-cli check: unknown option '-x'", then the usage text when a word is not
  // understood or something required is missing; an option is named as it was written.
  usage,
  // "rorezivi-cli render: unknown option: '-x'", the word quoted after a colon, then
  // "Try 'rorezivi-cli render --help'."; an option is named by its first name.
  try_help,
};

struct Command {
  const char* name = nullptr;  // "check": messages begin "rorezivi-cli check: "
  std::span<const Option> options = {};
  void (*usage)(FILE* out) = nullptr;
  Voice voice = Voice::usage;
  bool double_dash = true;                 // "--" ends the options (else it is an unknown one)
  size_t fewest = 1;                       // operands
  size_t most = SIZE_MAX;                  // 0: every operand is an unexpected word
  const char* none = "no file named";      // said for fewer than `fewest` operands
  const char* extra = nullptr;             // said for an operand past `most`
  const char* unknown = "unknown option";  // said before a word that is not understood
};

enum class Reading { go_on, help, refused };

// A fault in the arguments: the text after "rorezivi-cli COMMAND: ", and whether the usage
// text follows it (in Voice::usage).
struct Refusal {
  std::string text;
  bool usage = false;
};

// Reads the arguments into the rows' targets and `operands`, up to the first fault (told in
// *refusal) or -h/--help. A target keeps its value when its option is not given.
Reading read_options(const Command& command, int argc, char** argv,
                     std::vector<const char*>& operands, Refusal& refusal);

// Tells the refusal on standard error in the command's voice; gives kExitUsage.
int tell_refusal(const Command& command, const Refusal& refusal);

// read_options with its ends told: -1 to go on, else the exit status to end with (kExitOk
// after the usage on standard output for -h/--help, kExitUsage after a fault told).
int read_arguments(const Command& command, int argc, char** argv,
                   std::vector<const char*>& operands);

// A decimal number lo..hi that fills the whole of [begin, end), of at most `longest`
// characters (0: any, leading zeros and all); false otherwise.
bool read_decimal(const char* begin, const char* end, int lo, int hi, int longest, int* out);
