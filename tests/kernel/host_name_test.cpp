// This machine's name in file: URIs: the kernel's host name on POSIX, none on Windows.
#include "platform/host_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

namespace {

// This build's system, as CMake names it (posix, win32 or web).
constexpr std::string_view kSystem = RZ_SYSTEM;

// The host name Linux keeps for the machine, read apart from gethostname.
std::string kernel_host_name() {
  std::string name;
  std::getline(std::ifstream("/proc/sys/kernel/hostname"), name);
  return name;
}

TEST(HostName, OfThisSystem) {
  struct Row {
    std::string_view system;
    std::string (*want)();
    bool named;  // whether the machine has a name there
  } const rows[] = {
      {"posix", kernel_host_name, true},
      {"win32", [] { return std::string(); }, false},  // its desktop drops paths, never URIs
  };
  bool met = false;
  for (const Row& r : rows) {
    if (r.system != kSystem) continue;
    met = true;
    const std::string want = r.want();
    EXPECT_EQ(!want.empty(), r.named) << want;
    EXPECT_EQ(machine::host_name_in_uris(), want);
  }
  EXPECT_TRUE(met) << "no row for " << kSystem;
}

}  // namespace
