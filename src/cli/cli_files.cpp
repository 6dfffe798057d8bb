/*
 * Forwards reads to the shared readers and compares file identities, so that a command can tell
 * before it writes whether its output would land on its own input.
 */
#include "cli/cli_files.h"

#include <sys/stat.h>

#include <cstring>

#include "cli/picture_file.h"

bool read_input(const char* name, std::vector<uint8_t>& bytes, std::string& error) {
  return read_whole_file(name, bytes, error);
}

bool read_picture_input(const char* name, std::vector<uint8_t>& bytes, uint64_t* length,
                        std::string& error) {
  return read_until_decided(name, bytes, length, error);
}

bool same_file(const char* input, const char* output) {
  if (!std::strcmp(output, "-")) return false;  // standard output is never an input file
#ifdef _WIN32                                   // no inode numbers there: the file index
  return same_file_identity(input, output);
#endif
  struct stat in {
  }, out{};
  bool in_ok = !std::strcmp(input, "-") ? ::fstat(0, &in) == 0 : ::stat(input, &in) == 0;
  // An output that does not exist yet fails stat and so counts as a different file, as does an
  // input that cannot be examined.
  if (!in_ok || ::stat(output, &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

bool replaces_input(const char* input, const char* output) {
  struct stat out {};
  return same_file(input, output) && ::stat(output, &out) == 0 && S_ISREG(out.st_mode);
}
