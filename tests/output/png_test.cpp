// Writing framebuffers as PNG files: the pixels read back unchanged whatever the number of
// colours (a palette of as few bits as they need, or RGB beyond 256), painted pictures decode
// to exactly their framebuffer, and failures are told.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "platform/gdi/gdi.h"
#include "platform/output/png.h"

namespace {

struct Image {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<uint8_t> rgb;
};

// Reads a PNG with libpng's simplified interface, as any viewer would.
bool read_png(const std::string& path, Image* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  out->width = int(image.width);
  out->height = int(image.height);
  image.format = PNG_FORMAT_RGB;
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) return false;
  // The header as written: 8-bit RGB.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t head[26];
  const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  if (!ok) return false;
  out->bit_depth = head[24];
  out->colour_type = head[25];
  return true;
}

std::string temp_path(const char* name) {
  return std::string(RZ_BINARY_DIR) + "/gdi_png_test_" + std::to_string(getpid()) + "_" + name;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  gdi::Framebuffer fb(37, 23, RGB(7, 8, 9));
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
  EXPECT_EQ(img.colour_type, PNG_COLOR_TYPE_PALETTE);  // 170-odd colours: one byte a pixel
  const auto px = fb.pixels();
  EXPECT_TRUE(std::equal(px.begin(), px.end(), img.rgb.begin(), img.rgb.end()));
  std::remove(path.c_str());
}

// Decodes PNG bytes with libpng's simplified interface into 8-bit RGB, and notes the header.
bool decode_png(const std::vector<uint8_t>& bytes, Image* out) {
  if (bytes.size() < 26) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  out->width = int(image.width);
  out->height = int(image.height);
  image.format = PNG_FORMAT_RGB;
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) return false;
  out->bit_depth = bytes[24];
  out->colour_type = bytes[25];
  return true;
}

bool same_pixels(const gdi::Framebuffer& fb, const Image& img) {
  const auto px = fb.pixels();
  return img.width == fb.width() && img.height == fb.height() &&
         std::equal(px.begin(), px.end(), img.rgb.begin(), img.rgb.end());
}

// Framebuffers of a given number of colours, each pixel of a colour of its own number, some
// rows of a width that leaves the last byte of a packed row partly filled.
TEST(Png, ColourCountsChooseTheFormatAndKeepEveryPixel) {
  struct Case {
    int colours, width, bit_depth, colour_type;
  };
  const Case cases[] = {
      {1, 9, 1, PNG_COLOR_TYPE_PALETTE},   {2, 13, 1, PNG_COLOR_TYPE_PALETTE},
      {3, 7, 2, PNG_COLOR_TYPE_PALETTE},   {4, 5, 2, PNG_COLOR_TYPE_PALETTE},
      {5, 11, 4, PNG_COLOR_TYPE_PALETTE},  {16, 17, 4, PNG_COLOR_TYPE_PALETTE},
      {17, 33, 8, PNG_COLOR_TYPE_PALETTE}, {256, 61, 8, PNG_COLOR_TYPE_PALETTE},
      {257, 61, 8, PNG_COLOR_TYPE_RGB},    {3000, 97, 8, PNG_COLOR_TYPE_RGB},
  };
  for (const Case& c : cases) {
    gdi::Framebuffer fb(c.width, 50);
    for (int i = 0; i < c.width * 50; ++i) {
      const int k = (i * 7 + i / 13) % c.colours;  // every colour, in no simple order
      fb.set_pixel(i % c.width, i / c.width, RGB(k & 0xFF, (k * 37) & 0xFF, k >> 8));
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(gdi::encode_png(fb, &png, &error)) << error;
    Image img;
    ASSERT_TRUE(decode_png(png, &img)) << c.colours << " colours";
    EXPECT_EQ(img.bit_depth, c.bit_depth) << c.colours << " colours";
    EXPECT_EQ(img.colour_type, c.colour_type) << c.colours << " colours";
    EXPECT_TRUE(same_pixels(fb, img)) << c.colours << " colours";
  }
}

// Walks the chunks behind the signature: every CRC right, the image data in chunks of at
// most 1 MiB, and the end chunk, empty, last. Returns the chunk names in order, or "" when
// the layout is broken.
std::string chunk_layout(const std::vector<uint8_t>& png) {
  auto u32 = [&](size_t at) {
    return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
           png[at + 3];
  };
  std::string names;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = u32(at);
    if (at + 12 + length > png.size()) return "";
    const std::string name(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
    const uLong crc = crc32(crc32(0, nullptr, 0), png.data() + at + 4, length + 4);
    if (crc != u32(at + 8 + length)) return "";
    if (name == "IDAT" && length > (1u << 20)) return "";
    if (names.empty() || names.substr(names.size() - 5) != name + " ") names += name + " ";
    at += 12 + length;
    if (name == "IEND") return length == 0 && at == png.size() ? names : "";
  }
  return "";
}

// Palette images of every bit depth and row widths around a byte's edge, from one row to a
// full screen, of runs and of noise, encoded in one strip and in several (more strips than
// rows among them): each decodes to exactly its framebuffer, its image data well formed.
TEST(Png, PaletteImagesInStripsKeepEveryPixel) {
  for (int colours : {1, 2, 3, 4, 5, 16, 17, 256})
    for (int width : {1, 7, 8, 9, 1920})
      for (int height : {1, 2, 1080}) {
        for (bool noise : {false, true}) {
          gdi::Framebuffer fb(width, height);
          const int pixels = width * height;
          const int present = std::min(colours, pixels);
          uint32_t random = 1;
          for (int i = 0; i < pixels; ++i) {
            // Every colour once first, then runs of three in no simple order, or noise, which
            // compresses so badly that a full screen of it needs several image data chunks.
            random = uint32_t((uint64_t(random) * 1103515245u + 12345u) & 0xFFFFFFFFu);
            const int k = i < present ? i
                          : noise     ? int(random >> 16) % present
                                      : (i / 3 * 7 + i / width) % present;
            fb.set_pixel(i % width, i / width, RGB(k, (k * 37) & 0xFF, 255 - k));
          }
          const int bits = present <= 2 ? 1 : present <= 4 ? 2 : present <= 16 ? 4 : 8;
          for (int strips : {1, 3, 16}) {
            const std::string what = std::to_string(colours) + " colours " +
                                     (noise ? "noise " : "") + std::to_string(width) + "x" +
                                     std::to_string(height) + " in " + std::to_string(strips) +
                                     " strips";
            std::vector<uint8_t> png;
            std::string error;
            ASSERT_TRUE(gdi::encode_png(fb, &png, &error, strips)) << error << " " << what;
            Image img;
            ASSERT_TRUE(decode_png(png, &img)) << what;
            EXPECT_EQ(img.bit_depth, bits) << what;
            EXPECT_EQ(img.colour_type, PNG_COLOR_TYPE_PALETTE) << what;
            EXPECT_TRUE(same_pixels(fb, img)) << what;
            EXPECT_EQ(chunk_layout(png), "IHDR PLTE IDAT IEND ") << what;
            if (noise && colours == 256 && width == 1920 && height == 1080) {
              EXPECT_GT(png.size(), 1u << 20) << "more than one image data chunk: " << what;
            }
          }
        }
      }
}

// The sample pictures painted as the program paints them, at two sizes and two pen widths,
// decode from their PNG to exactly the framebuffer.
TEST(Png, PaintedPicturesDecodeToTheirFramebuffer) {
  for (const char* name : {"cga_frames", "ega_roses", "vga_showcase"}) {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/" + name + ".zo", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(offscreen::load(bytes), offscreen::Load::loaded) << name;
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 720}})
      for (int width : {1, 7}) {
        offscreen::ViewOptions view;
        view.width = w;
        view.height = h;
        view.t_lin = width;
        gdi::Framebuffer fb(w, h);
        offscreen::paint(view, offscreen::Targets{&fb, {}, {}});
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(gdi::encode_png(fb, &png, &error)) << error;
        Image img;
        ASSERT_TRUE(decode_png(png, &img)) << name;
        EXPECT_EQ(img.colour_type, PNG_COLOR_TYPE_PALETTE) << name;
        EXPECT_TRUE(same_pixels(fb, img)) << name << " " << w << "x" << h << " width " << width;
      }
    offscreen::unload();
  }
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
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  gdi::Framebuffer fb(300, 300, RGB(1, 2, 3));
  std::string error;
  EXPECT_FALSE(gdi::write_png(fb, "/dev/full", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
