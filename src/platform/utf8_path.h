// std::filesystem paths made from the programs' names, which are UTF-8, and read back as
// UTF-8. A path made from a narrow string takes the system's narrow code page, which is not
// UTF-8 on Windows (there it is the ANSI code page): every path of std::filesystem is made
// and read through these, never from a std::string itself.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace utf8_path {

// The path of the UTF-8 name `utf8`.
std::filesystem::path to_path(std::string_view utf8);
// The UTF-8 name of `path`.
std::string to_utf8(const std::filesystem::path& path);

}  // namespace utf8_path
