// The formats of the tool's image outputs and how an output's name chooses one.
#pragma once

enum class OutputFormat { png, svg, pdf };

// The format an output's name asks for by its ending (.svg, .pdf in any case); any other
// name is a PNG image.
OutputFormat format_of_name(const char* path);
// The format a --format word names ("png", "svg", "pdf"); false for any other word.
bool format_of_word(const char* word, OutputFormat* format);
// ".png", ".svg" or ".pdf".
const char* extension_of(OutputFormat format);
