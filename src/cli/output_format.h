// The formats the tool writes pictures in, and how an output's format is chosen: by
// --format when it is given, else by the end of the output's name. A name that ends in no
// format's extension is refused before anything is painted, so that a.jpg never holds a PNG;
// standard output ("-"), a device and a FIFO have no extension and are PNG unless --format
// says otherwise.
#pragma once
#include <span>
#include <string>

// A format an output can be written in.
enum class ImageFormat { png, svg, pdf };

// One row of the table of formats.
struct OutputFormat {
  ImageFormat format;
  const char* name;           // the word of --format: "png"
  const char* extensions[3];  // the endings of a name, taken in any case; null-ended
  const char* what;           // "a PNG image", for the help and the manual
};

// Every format, in the order the help names them.
std::span<const OutputFormat> output_formats();

// The words of --format, ended by a null (for opt::word).
const char* const* output_format_words();

// The row of a format.
const OutputFormat& output_format(ImageFormat format);

// The row whose --format word is `word`, or null.
const OutputFormat* output_format_named(const char* word);

// The row whose extension ends `path` (in any case), or null.
const OutputFormat* output_format_of_name(const char* path);

// The formats as a message lists them: "png (.png), svg (.svg), pdf (.pdf)".
std::string output_format_list();

// The words of --format as a choice: "png, svg or pdf".
const char* output_format_choices();

// The formats as --version tells them, each that this build cannot write (PDF where no
// PDF device is built) with the reason: "png, svg, pdf".
std::string output_formats_written();

// Chooses the format of `out`: `format_word` (--format, or null) when given; else PNG for
// "-" and for an existing device or FIFO; else the format its extension names. `allowed`
// lists the formats the command writes (an empty span: every format). False with *error,
// a message naming the formats, when none fits: the name's extension is unknown, missing,
// or names a format the command does not write.
bool choose_output_format(const char* out, const char* format_word,
                          std::span<const ImageFormat> allowed, ImageFormat* chosen,
                          std::string* error);
