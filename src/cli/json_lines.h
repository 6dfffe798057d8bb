// The JSON lines of check --json, info --json, render -d --json and salvage -d --json: one
// object per input, its keys always
// the same and in the same order, the file's name first, for a valid, an invalid and an
// unreadable file alike.
//
//   {"file": "a.zo", "file_base64": null, "valid": false,
//    "error": {"kind": "first_word_zero", "offset": 5,
//              "message": "not a valid ZO picture: the first word ..."}, ...}
//
// A name is text as JSON wants it: bytes that are not UTF-8 become U+FFFD in "file", and
// then "file_base64" holds the name's bytes in base64, so that the file can be found again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A JSON string literal of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::string json_string(std::string_view s);

// Whether the bytes are UTF-8 throughout (no overlong forms, no surrogates).
bool is_utf8(std::string_view s);

// The bytes in base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes);

// `"file": ..., "file_base64": ...` for the name.
std::string json_file_keys(std::string_view name);

// What a JSON line says went wrong with a file.
struct JsonFault {
  std::string kind;                // a fault's name, "unreadable" or "lost"
  std::optional<uint32_t> offset;  // where a fault of the format lies
  std::string message;             // in check's words: "not a valid ZO picture: ..."
};

// Which command's keys a line has.
enum class JsonKeys { check, info };

// The whole line (ending in a newline) for a file that is not described: `valid` false for
// a file that is not a valid picture, null (no value) for one that could not be read; every
// key of info's description is null.
std::string json_fault_line(std::string_view name, std::optional<bool> valid,
                            const JsonFault& fault, JsonKeys keys);

// check's line for a valid file.
std::string json_valid_line(std::string_view name);

// The line of render -d --json and salvage -d --json for one input: the input, the output
// written for it (null when none was planned), what became of it ("rendered", "invalid",
// "unreadable", ...) and its fault (null when none), every name also in base64 when it is
// not UTF-8:
//   {"input": "in/a.zo", "input_base64": null, "output": "out/a.png", "output_base64": null,
//    "status": "rendered", "fault": null}
std::string json_output_line(std::string_view input, std::optional<std::string_view> output,
                             std::string_view status, const std::optional<JsonFault>& fault);
