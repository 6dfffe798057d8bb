// The table of validation faults as the tools see them, one row per ZoFault.
#include "zotext/zo_faults.h"

#include <cstddef>

namespace {

// In the order of ZoFault. A fault of the header also has its repair in zo_rescue.cpp.
// clang-format off
constexpr ZoFaultKind kinds[] = {
    // fault                        in_stream  more_bytes_may_mend  header_items_before
    {ZoFault::none,                 false,     false,               5},  // valid: all of it
    {ZoFault::no_buffer,            false,     true,                0},
    {ZoFault::header_cut,           false,     true,                2},
    {ZoFault::bad_height,           false,     false,               1},
    {ZoFault::bad_charset,          false,     false,               2},
    {ZoFault::program_name_long,    false,     false,               3},
    {ZoFault::program_name_cut,     false,     true,                3},
    {ZoFault::picture_name_long,    false,     false,               4},
    {ZoFault::picture_name_cut,     false,     true,                4},
    {ZoFault::odd_byte,             true,      true,                5},
    {ZoFault::first_word_zero,      true,      false,               5},
    {ZoFault::bad_colour,           true,      false,               5},
    {ZoFault::first_word_low,       true,      false,               5},
    {ZoFault::pair_cut,             true,      true,                5},
    {ZoFault::second_word_zero,     true,      false,               5},
    {ZoFault::second_word_range,    true,      false,               5},
    {ZoFault::code_cut,             true,      true,                5},
    {ZoFault::code_low,             true,      false,               5},
};
// clang-format on
static_assert(sizeof kinds / sizeof kinds[0] == size_t(ZoFault::code_low) + 1, "one row per fault");

constexpr bool in_enum_order() {
  for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
    if (size_t(kinds[i].fault) != i) return false;
  return true;
}
static_assert(in_enum_order(), "the rows in the order of ZoFault");

}  // namespace

const ZoFaultKind& zo_fault_kind(ZoFault fault) { return kinds[size_t(fault)]; }

bool zo_stream_fault(ZoFault fault) { return zo_fault_kind(fault).in_stream; }
