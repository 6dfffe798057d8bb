// Thumbnails for file managers: a picture painted as the viewer paints it in proportional
// mode, fitted into a square, and only its picture area kept (no grey margins).
#pragma once
#include <string>

constexpr int kThumbnailDefault = 128;
constexpr int kThumbnailSmallest = 4, kThumbnailLargest = 2048;

// Reads and validates `in`, paints it into a size x size client area with the picture area
// of 4:3 proportions, and writes that area to the PNG `out`, whole or not at all. Returns the
// exit status (kExitOk, kExitInvalid, kExitUsage) and, on failure, a message naming the file.
int write_thumbnail(const char* in, const char* out, int size, std::string* message);
