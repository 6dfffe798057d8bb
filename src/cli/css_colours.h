// The colours of --background as CSS writes them: #rgb, #rrggbb, rgb(R, G, B) (numbers
// 0..255 or percentages, between commas or spaces) and the CSS colour names in any case.
#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

// The colour the text names; false when it names none. "transparent" is no colour here:
// the caller takes it as none.
bool read_css_colour(std::string_view text, COLORREF* colour);

// How many names the table holds, and the name of one, for the help and the tests.
size_t css_colour_count();
const char* css_colour_name(size_t i);
