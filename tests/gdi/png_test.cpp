// Writing framebuffers as PNG files: the pixels read back unchanged, and failures are told.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/png.h"

namespace {

struct Image {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<uint8_t> rgb;
};

// Reads a PNG with libpng's simplified interface, as any viewer would.
bool read_png(const std::string& path, Image* out) {
  png_image image{};
  // libpng checks this field before it reads anything, so it has to be set ahead of the begin
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  out->width = int(image.width);
  out->height = int(image.height);
  image.format = PNG_FORMAT_RGB;
  // The size macro works from the format, so the format must be set first: 37 × 23 pixels in RGB
  // take 2553 bytes.
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) return false;
  // The header as written: 8-bit RGB.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // The finish call converts to the requested format whatever the file holds, so depth and colour
  // type come from the raw bytes: 8 of signature, 8 of chunk length and type, 4 each of width and
  // height, which puts them at offsets 24 and 25.
  uint8_t head[26];
  const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  if (!ok) return false;
  out->bit_depth = head[24];
  out->colour_type = head[25];
  return true;
}

// The process id keeps test runs going on at the same time from sharing a file.
std::string temp_path(const char* name) {
  return std::string(RZ_BINARY_DIR) + "/gdi_png_test_" + std::to_string(getpid()) + "_" + name;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  gdi::Framebuffer fb(37, 23, RGB(7, 8, 9));
  // The largest values, 216, 242 and 255, still fit a byte. A row is 111 bytes, no multiple of
  // four, so stray row padding would show.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      if ((x * 7 + y * 3) % 5 == 0) fb.set_pixel(x, y, RGB(x * 6, y * 11, 255 - x - y));
  fb.line_to(0, 22, 36, 0, gdi::Pen{PS_SOLID, 5, RGB(200, 100, 50)});
  const std::string path = temp_path("round_trip.png");
  std::string error = "untouched";
  ASSERT_TRUE(gdi::write_png(fb, path, &error)) << error;
  Image img;
  ASSERT_TRUE(read_png(path, &img));
  EXPECT_EQ(img.width, 37);
  EXPECT_EQ(img.height, 23);
  EXPECT_EQ(img.bit_depth, 8);
  EXPECT_EQ(img.colour_type, PNG_COLOR_TYPE_RGB);
  const auto px = fb.pixels();
  // With both end iterators given, a difference in length fails too.
  EXPECT_TRUE(std::equal(px.begin(), px.end(), img.rgb.begin(), img.rgb.end()));
  std::remove(path.c_str());
}

TEST(Png, UnwritablePathIsReported) {
  gdi::Framebuffer fb(4, 4);
  const std::string path = "/nonexistent-directory/picture.png";
  std::string error;
  EXPECT_FALSE(gdi::write_png(fb, path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(gdi::write_png(fb, path, nullptr)) << "no error text wanted";
}

TEST(Png, EmptyFramebufferIsRefused) {
  gdi::Framebuffer fb(0, 10);
  const std::string path = temp_path("empty.png");
  std::string error;
  EXPECT_FALSE(gdi::write_png(fb, path, &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  EXPECT_EQ(access(path.c_str(), F_OK), -1) << "no file is left behind";
}

TEST(Png, FullDeviceIsReported) {
  // Opening this device succeeds but writing to it fails for lack of space, which reaches errors
  // that come after the open.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  gdi::Framebuffer fb(300, 300, RGB(1, 2, 3));
  std::string error;
  EXPECT_FALSE(gdi::write_png(fb, "/dev/full", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
