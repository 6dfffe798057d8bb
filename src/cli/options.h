// The arguments of a command, read by one reader. The command gives a table of its options,
// one row each, and the reader fills each row's target from the arguments in their order,
// keeps the operands, ends the options at "--", answers -h and --help given alone (among
// other arguments they are a fault: the run asked for was not done), and tells a fault
// in one form for every command:
//
//   const Option options[] = {
//       // short  long        value                            said when the value is missing
//       {"-q",    "--quiet",  opt::flag(&quiet)},
//       {"-o",    "--output", opt::path(&out),               to_translate("needs a file name")},
//       {nullptr, "--size",   opt::pair(&w, &h, 'x', 1, 8192), to_translate("needs WxH"),
//        to_translate("wants WxH, 1..8192")},
//   };
//
// The forms people type are all read: "--size 640x480" and "--size=640x480"; "-j 4" and
// "-j4"; short options bundled, "-qj4" or "-qj 4" (a short option that takes a value takes
// the rest of its word, or else the next argument). A value in the next argument is that
// argument whatever it is ("-o --help" names a file).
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
  share,   // a pair "K/N" with K no more than N, each 1..hi: *first, *second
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
  bool file = false;  // text, path: a file name, held in the one form of paths (path_split.h)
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
constexpr OptionValue share(int* k, int* n, int hi) {
  return {.kind = OptionKind::share, .first = k, .second = n, .lo = 1, .hi = hi, .separator = '/'};
}
// A file name (given empty or not), and any other text that may not be empty.
constexpr OptionValue text(const char** v) {
  return {.kind = OptionKind::text, .text = v, .file = true};
}
constexpr OptionValue path(const char** v) {
  return {.kind = OptionKind::path, .text = v, .file = true};
}
constexpr OptionValue nonempty(const char** v) { return {.kind = OptionKind::path, .text = v}; }
constexpr OptionValue word(const char** v, const char* const* words) {
  return {.kind = OptionKind::word, .text = v, .words = words};
}
}  // namespace opt

// One row of a command's table. The texts follow the option's name in a message: "-o needs
// a file name", "--size wants WxH, each 1..8192: '0x0'". They are shown in the user's
// language: each is marked with to_translate (messages.h) and looked up where it is told.
struct Option {
  const char* short_name;  // "-j", or null
  const char* long_name;   // "--jobs", or null
  OptionValue value;
  const char* needs = nullptr;     // said when the value is missing or empty (path); null: the
                                   // option without its value is an unexpected word
  const char* wants = nullptr;     // said when the value is refused; null: `needs`
  const char* required = nullptr;  // said when the option is not given; null: it may be left out
};

struct Command {
  const char* name = nullptr;  // "check": messages begin "rorezivi-cli check: "
  std::span<const Option> options = {};
  void (*usage)(FILE* out) = nullptr;  // the help, on standard output for -h/--help
  size_t fewest = 1;                   // operands
  size_t most = SIZE_MAX;              // 0: every operand is an unexpected word
  const char* none = nullptr;     // said for fewer than `fewest` operands; null: "no file named"
  const char* extra = nullptr;    // said for an operand past `most`
  const char* unknown = nullptr;  // said before a word not understood; null: "unknown option"
};

enum class Reading { go_on, help, refused };

// A fault in the arguments: the text after "rorezivi-cli COMMAND: ". An option is named as
// it was written ("--jobs", "-j"), a word refused is quoted after a colon: "-j wants a
// number of processes, 1..1024: '0'", "unknown option '--frobnicate'".
struct Refusal {
  std::string text;
  bool one_line = false;  // told without the line that points to the help
};

// Reads the arguments into the rows' targets and `operands`, up to the first fault (told in
// *refusal) or -h/--help. A target keeps its value when its option is not given.
// read_options tells each command it is given to `options_seen` first, when that is set. The
// tool leaves it null; the tests learn every command's table through it, by running the
// command, and hold its help, its manual and its completions to that table.
extern void (*options_seen)(const Command& command);

Reading read_options(const Command& command, int argc, char** argv,
                     std::vector<const char*>& operands, Refusal& refusal);

// Tells the refusal on standard error, "rorezivi-cli COMMAND: TEXT" and then "Try
// 'rorezivi-cli COMMAND --help'."; gives kExitUsage.
int tell_refusal(const Command& command, const Refusal& refusal);

// read_options with its ends told: -1 to go on, else the exit status to end with (kExitOk
// after the usage on standard output for -h/--help, kExitUsage after a fault told).
int read_arguments(const Command& command, int argc, char** argv,
                   std::vector<const char*>& operands);

// A decimal number lo..hi that fills the whole of [begin, end), of at most `longest`
// characters (0: any, leading zeros and all); false otherwise.
bool read_decimal(const char* begin, const char* end, int lo, int hi, int longest, int* out);
