// The one rule that an output never writes over an input, however either is named.
#pragma once

// Which outputs count as writing over the input.
enum class Over {
  any_file,      // any that is the input's file: a text or a damaged file is kept, whatever it is
  regular_file,  // only a regular file: a device named twice, say /dev/null, loses nothing
};

// Whether writing `output` would write over the file `input` names (the same file, however
// either is named, as file_facts::same_file knows it; "-" as input is standard input, "-" as
// output never an input). If so, says "rorezivi-cli COMMAND: " and `why` on standard error:
// a format of the output's name ("%s is the picture itself; ...") marked with to_translate,
// told in the user's language.
bool refuse_overwrite(const char* command, const char* input, const char* output, const char* why,
                      Over over = Over::any_file);
