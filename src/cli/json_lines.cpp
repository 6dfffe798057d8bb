// Writes the JSON lines of check and info: names as JSON strings, losslessly beside them in
// base64 when they are not UTF-8, and the fault of a file that is not described.
#include "cli/json_lines.h"

#include <cstdio>

namespace {

// The length of the whole UTF-8 sequence at s[i], or 0 when there is none.
size_t utf8_length(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  const size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  const unsigned char d = static_cast<unsigned char>(s[i + 1]);
  if (len == 3 && ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))) return 0;
  if (len == 4 && ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))) return 0;
  return len;
}

// The keys of info's description, each null, for a file that is not described.
constexpr const char* kInfoNulls =
    ", \"file_length\": null, \"format\": null, \"screen_height\": null, \"charset\": null, "
    "\"program\": null, \"program_shown\": null, \"picture_name\": null, "
    "\"picture_name_shown\": null, \"colours\": null, \"commands\": null, "
    "\"stream_offset\": null";

// `"KEY": ..., "KEY_base64": ...` for the name.
std::string name_keys(const char* key, std::string_view name) {
  return std::string("\"") + key + "\": " + json_string(name) + ", \"" + key +
         "_base64\": " + (is_utf8(name) ? "null" : "\"" + base64(name) + "\"");
}

// The object of a fault: kind, offset, message.
std::string fault_object(const JsonFault& fault) {
  std::string s = "{\"kind\": " + json_string(fault.kind) + ", \"offset\": ";
  s += fault.offset ? std::to_string(*fault.offset) : "null";
  return s + ", \"message\": " + json_string(fault.message) + "}";
}

}  // namespace

bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = utf8_length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const char* esc = nullptr;
    switch (c) {
      case '"': esc = "\\\""; break;
      case '\\': esc = "\\\\"; break;
      case '\b': esc = "\\b"; break;
      case '\f': esc = "\\f"; break;
      case '\n': esc = "\\n"; break;
      case '\r': esc = "\\r"; break;
      case '\t': esc = "\\t"; break;
      default: break;
    }
    if (esc) {
      out += esc;
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      out += u;
      ++i;
      continue;
    }
    const size_t len = utf8_length(s, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (len == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      // A C1 control, escaped as JSON allows: the same character, and no terminal takes
      // it for the start of a sequence.
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned char>(s[i + 1]));
      out += u;
      i += 2;
      continue;
    }
    out.append(s, i, len);
    i += len;
  }
  return out + "\"";
}

std::string base64(std::string_view bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

std::string json_file_keys(std::string_view name) { return name_keys("file", name); }

std::string json_output_line(std::string_view input, std::optional<std::string_view> output,
                             std::string_view status, const std::optional<JsonFault>& fault) {
  std::string s = "{" + name_keys("input", input) + ", ";
  s += output ? name_keys("output", *output) : "\"output\": null, \"output_base64\": null";
  s += ", \"status\": " + json_string(status) + ", \"fault\": ";
  s += fault ? fault_object(*fault) : "null";
  return s + "}\n";
}

std::string json_fault_line(std::string_view name, std::optional<bool> valid,
                            const JsonFault& fault, JsonKeys keys) {
  std::string s = "{" + json_file_keys(name) + ", \"valid\": ";
  s += valid ? (*valid ? "true" : "false") : "null";
  s += ", \"error\": " + fault_object(fault);
  if (keys == JsonKeys::info) s += kInfoNulls;
  return s + "}\n";
}

std::string json_valid_line(std::string_view name) {
  return "{" + json_file_keys(name) + ", \"valid\": true, \"error\": null}\n";
}
