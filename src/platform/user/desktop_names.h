// File names as the desktop hands them over (a list of dropped files, a path chosen in a
// file dialog) and as the program holds them. Back ends of any toolkit share these.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace win {

// A file name of the file system (UTF-8) as the program holds it: code page 1251 when 1251
// can hold it whole, else the UTF-8 bytes, which the file services take unchanged.
std::string name_for_program(const std::string& utf8);

// The local files named by dropped text: a text/uri-list of file: URIs (percent-encoded,
// with an empty host, "localhost" or this machine's name) or plain absolute paths, one a
// line, with LF or CR LF between lines and "#" comments. Others are left out, and so is a
// URI with a broken escape or an encoded zero byte. Each name as name_for_program gives it.
std::vector<std::string> dropped_files(std::string_view text);

}  // namespace win
