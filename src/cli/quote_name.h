// Names and texts from outside (file names, a picture's names) as they may be shown on a
// terminal or written to a text stream: no control character reaches it raw.
//
// A name of printable characters only (valid UTF-8 without C0 controls, DEL or C1 controls)
// is shown unchanged. Any other is shown whole in the shell's $'...' form, as ls and the
// core utilities show such names: \n \t \r \a \b \f \v for those controls, \' and \\ for
// the quote and the backslash, and every other control byte, byte of a C1 control and byte
// that is not UTF-8 as a three-digit octal escape (\033, \302\233, \377). Pasted into a
// shell, the form gives back the very bytes, and it never holds a line break.
#pragma once
#include <string>
#include <string_view>

// The name, unchanged or in its $'...' form.
std::string quote_name(std::string_view name);

// A text of several words (a line of a description): printable characters unchanged, the
// others as the escapes of quote_name, without its quotes. A newline is kept only when
// `keep_newlines` is true (a text of several lines).
std::string escape_text(std::string_view text, bool keep_newlines = false);
