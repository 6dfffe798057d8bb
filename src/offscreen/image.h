// Pictures as images for other programs (the thumbnailer, the image loaders of the desktop's
// toolkits): the bytes checked against the limits and loaded, the picture area of a
// proportional paint fitted into the size asked for, and the pixels handed back with the
// picture unloaded again. One call does it all under one lock, since the program holds one
// picture in program-wide state and a host may call from several threads at once.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "offscreen/limits.h"

namespace offscreen {

// The size of a picture's image when the caller asks for none: the 4:3 screen the pictures
// were drawn for, in square pixels.
inline constexpr int kNaturalWidth = 640, kNaturalHeight = 480;

enum class ImageResult { painted, invalid, beyond_limits, unreadable };

// RGB pixels, 3 bytes a pixel, red first, rows top to bottom, no padding.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::string name, program;  // the picture's own texts (picture_texts() of export.h)
};

// The size of the image that picture_image() makes for a request of width x height: the
// picture area of the proportional paint at that size after fit_side, 4:3 for square pixels,
// each side at least 1. Gives false, leaving them as they are, when either is not positive.
bool image_size(int* width, int* height, const Limits& limits);

// Judges the bytes as picture_image() does before it paints (the byte limit, validation, the
// command limit), painting nothing: painted when they would be painted, else what
// picture_image() would give, with the same words in `why`. A loader asks this before it
// announces a size or makes its image.
ImageResult check_image(std::span<const uint8_t> bytes, const Limits& limits, std::string* why);

// Makes the image of the picture in `bytes` for a request of width x height, as the viewer
// paints it in proportional mode, without the window's margins: the picture area of that
// paint, of image_size(). On failure `why` says so in the words the tool's check uses ("not
// a valid ZO picture: " and the fault), or names the limit passed.
ImageResult picture_image(std::span<const uint8_t> bytes, int width, int height,
                          const Limits& limits, Image* out, std::string* why);

// Whether the bytes begin as a ZO picture does, by the file type's own magic: the screen
// height word (199, 349 or 479) and a character-set byte of 0..3, at the start or after a
// zero word. Needs 3 bytes (5 for the new form); fewer never match.
bool has_zo_magic(std::span<const uint8_t> start);

}  // namespace offscreen
