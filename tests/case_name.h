// Names for the cases of parameterised tests that say what each case is and stay the same
// from run to run (the framework's own names print a case's bytes, pointers included).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testnames {

// The words as a test name: letters and digits kept, every run of other characters one "_",
// none at either end ("Ctrl+O opens the dialog" gives "Ctrl_O_opens_the_dialog").
inline std::string case_name(std::string_view words) {
  std::string out;
  bool gap = false;
  for (char c : words) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += '_';
    gap = false;
    out += c;
  }
  return out.empty() ? "unnamed" : out;
}

// Names every case of a table by its `what`. The framework refuses a table whose names
// repeat, so two cases described alike are caught when the tests start.
struct ByWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(info.param.what);
  }
};

// Names every case by what its PrintTo writes, for tables without a `what`.
struct ByPrinted {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(::testing::PrintToString(info.param));
  }
};

}  // namespace testnames
