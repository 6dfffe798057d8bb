// PNG images of framebuffers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/output/output_file.h"

namespace gdi {

// What a PNG carries beyond the pixels.
struct PngOptions {
  // Pixels of this colour are fully transparent (an alpha channel: a transparency entry in
  // a palette image, else RGBA); none when not set.
  bool transparent = false;
  COLORREF transparent_colour = 0;
  // Text chunks, UTF-8: Title and Software; each left out when empty. Plain ASCII goes in
  // tEXt, anything else in iTXt.
  std::string title, software;
};

// Encodes a framebuffer as a PNG in memory: with a palette when it has at most 256 colours,
// else as 8-bit RGB; the image decodes to exactly its pixels. False and *error on failure.
bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error);
// The same, a palette image's data packed and compressed in `strips` strips of rows at once
// (clamped to 1 .. its height); the overload above chooses by size and cores. For tests.
bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error, int strips);
// The same with transparency and text chunks.
bool encode_png(const Framebuffer& fb, const PngOptions& options, std::vector<uint8_t>* out,
                std::string* error);
// Writes it as a PNG file, whole or not at all; returns false and sets *error on failure.
bool write_png(const Framebuffer& fb, const std::string& path, std::string* error);
bool write_png(const Framebuffer& fb, const PngOptions& options, const std::string& path,
               std::string* error);
// The same to a name in a folder held open, following nothing there (out::write_whole_file_at).
bool write_png(const Framebuffer& fb, const out::FolderEntry& at, std::string* error);
bool write_png(const Framebuffer& fb, const PngOptions& options, const out::FolderEntry& at,
               std::string* error);

}  // namespace gdi
