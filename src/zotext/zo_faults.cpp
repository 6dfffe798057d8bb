// The table of validation faults as the tools see them, one row per ZoFault.
#include "zotext/zo_faults.h"

#include <cstddef>

namespace {

// In the order of ZoFault. A fault of the header also has its repair in zo_rescue.cpp.
// clang-format off
constexpr ZoFaultKind kinds[] = {
    // fault                        in_stream  more_bytes_may_mend  header_items_before  name
    {ZoFault::none,                 false,     false,               5,  "none"             },  // valid: all of it
    {ZoFault::no_buffer,            false,     true,                0,  "too_short"        },
    {ZoFault::header_cut,           false,     true,                2,  "header_cut"       },
    {ZoFault::bad_height,           false,     false,               1,  "bad_height"       },
    {ZoFault::bad_charset,          false,     false,               2,  "bad_charset"      },
    {ZoFault::program_name_long,    false,     false,               3,  "program_name_long"},
    {ZoFault::program_name_cut,     false,     true,                3,  "program_name_cut" },
    {ZoFault::picture_name_long,    false,     false,               4,  "picture_name_long"},
    {ZoFault::picture_name_cut,     false,     true,                4,  "picture_name_cut" },
    {ZoFault::odd_byte,             true,      true,                5,  "odd_byte"         },
    {ZoFault::first_word_zero,      true,      false,               5,  "first_word_zero"  },
    {ZoFault::bad_colour,           true,      false,               5,  "bad_colour"       },
    {ZoFault::first_word_low,       true,      false,               5,  "first_word_low"   },
    {ZoFault::pair_cut,             true,      true,                5,  "pair_cut"         },
    {ZoFault::second_word_zero,     true,      false,               5,  "second_word_zero" },
    {ZoFault::second_word_range,    true,      false,               5,  "second_word_range"},
    {ZoFault::code_cut,             true,      true,                5,  "code_cut"         },
    {ZoFault::code_low,             true,      false,               5,  "code_low"         },
};
// clang-format on
static_assert(sizeof kinds / sizeof kinds[0] == kZoFaultKinds, "one row per fault");

// Evaluated by the compiler, so the check costs nothing at run time. Each row's enumerator, taken
// as a number, must equal the row's index: bad_height stands in row 3, so its value has to be 3.
constexpr bool in_enum_order() {
  for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
    if (size_t(kinds[i].fault) != i) return false;
  return true;
}
// The lookup below goes by position alone. If an enumerator moved without its row, a fault would
// silently get another's flags and name, so the build stops instead.
static_assert(in_enum_order(), "the rows in the order of ZoFault");

}  // namespace

// Indexes without a search or a range check, so the argument must be one of the enumerators. The
// reference is to static storage and stays valid for the whole run.
const ZoFaultKind& zo_fault_kind(ZoFault fault) { return kinds[size_t(fault)]; }

// False covers ZoFault::none as well as the header's faults, so it does not by itself mean a
// damaged header. zo_rescue tests for a valid verdict first, then cuts the stream on true and
// looks for a header repair on false.
bool zo_stream_fault(ZoFault fault) { return zo_fault_kind(fault).in_stream; }
