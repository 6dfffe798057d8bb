// PNG images with a transparent colour and text chunks: the transparent colour decodes with
// alpha 0 and every other pixel opaque and unchanged, in a palette image and beyond 256
// colours alike; Title and Software come back as written, ASCII or not; without options
// the bytes are those of the plain writer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "platform/output/png.h"

namespace {

// Reads the whole PNG through libpng. Any failure returns an empty vector and leaves w and h as
// the caller set them, so callers start them at 0 and see a failed decode as a wrong size.
std::vector<uint8_t> decode_rgba(const std::vector<uint8_t>& bytes, int* w, int* h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // Set after the header is read, because libpng fills in the file's own format there, and
  // PNG_IMAGE_SIZE below depends on this field.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  *w = int(image.width);
  *h = int(image.height);
  return px;
}

// The chunks of a PNG by type, in order: {type, body}.
std::vector<std::pair<std::string, std::string>> chunks(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<std::string, std::string>> out;
  // Starts behind the 8-byte signature. A chunk takes at least 12 bytes, 4 each for length, type
  // and CRC, so a chunk with a 5-byte body moves on by 17. The CRC is skipped, not checked.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const size_t n = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 |
                     size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    out.emplace_back(std::string(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8),
                     std::string(bytes.begin() + long(at) + 8, bytes.begin() + long(at + 8 + n)));
    at += 12 + n;
  }
  return out;
}

// The value of a tEXt or iTXt chunk (uncompressed) with that keyword, and its chunk type.
std::string text_of(const std::vector<uint8_t>& bytes, const std::string& key, std::string* type) {
  for (const auto& [kind, body] : chunks(bytes)) {
    // The NUL that ends the keyword is part of the comparison, so a longer keyword that merely
    // starts with the key does not match.
    if (body.compare(0, key.size() + 1, key + '\0') != 0) continue;
    std::string rest = body.substr(key.size() + 1);
    *type = kind;
    if (kind == "tEXt") return rest;
    if (kind == "iTXt") {
      rest = rest.substr(2);                    // compression flag and method
      rest = rest.substr(rest.find('\0') + 1);  // language tag
      return rest.substr(rest.find('\0') + 1);  // translated keyword
    }
  }
  // No such chunk: the result is empty and *type keeps its old value. The "none" case relies on
  // that to find its type still "".
  return {};
}

// A framebuffer of `colours` distinct colours, colour 0 black, in stripes.
gdi::Framebuffer stripes(int colours) {
  gdi::Framebuffer fb(64, 40);
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) {
      // The 64x40 pixels number 2560, so even with 600 colours each one occurs.
      const int i = (y * fb.width() + x) % colours;
      // Green is at least 1 for every i but 0, so no other stripe can be black. The low byte goes
      // to red and the rest to green, which keeps colours distinct: 599 gives RGB(87, 3, 7).
      fb.set_pixel(x, y, i == 0 ? RGB(0, 0, 0) : RGB(i & 255, (i >> 8) + 1, 7));
    }
  return fb;
}

struct AlphaCase {
  const char* name;
  int colours;
  int colour_type;  // as written
};

class PngAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(PngAlpha, TheTransparentColourAloneHasAlphaZero) {
  const gdi::Framebuffer fb = stripes(GetParam().colours);
  gdi::PngOptions options;
  options.transparent = true;
  options.transparent_colour = RGB(0, 0, 0);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(gdi::encode_png(fb, options, &bytes, &error)) << error;
  // The colour type in the header: 8 bytes of signature, 8 of chunk length and type, 8 of width
  // and height and 1 of bit depth come before it.
  EXPECT_EQ(bytes[25], GetParam().colour_type);
  int w = 0, h = 0;
  const std::vector<uint8_t> px = decode_rgba(bytes, &w, &h);
  ASSERT_EQ(w, fb.width());
  ASSERT_EQ(h, fb.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[size_t(y * w + x) * 4];
      const COLORREF c = fb.pixel(x, y);
      if (c == RGB(0, 0, 0)) {
        ASSERT_EQ(p[3], 0) << x << "," << y;
      } else {
        ASSERT_EQ(p[3], 255) << x << "," << y;
        // The colour is compared for opaque pixels only; what a transparent pixel holds in red,
        // green and blue is left open.
        ASSERT_EQ(RGB(p[0], p[1], p[2]), c) << x << "," << y;
      }
    }
}

// Up to 256 colours the image stays a palette; 600 do not fit one, so each pixel carries its own
// alpha.
INSTANTIATE_TEST_SUITE_P(Colours, PngAlpha,
                         ::testing::Values(AlphaCase{"two", 2, PNG_COLOR_TYPE_PALETTE},
                                           AlphaCase{"sixteen", 16, PNG_COLOR_TYPE_PALETTE},
                                           AlphaCase{"many", 600, PNG_COLOR_TYPE_RGBA}),
                         [](const auto& info) { return std::string(info.param.name); });

// Transparency is asked for black, but the framebuffer holds a single other colour: encoding
// succeeds and writes no tRNS chunk.
TEST(PngAlpha, AColourThatIsNotThereMakesNoTransparency) {
  gdi::Framebuffer fb(8, 8, RGB(10, 20, 30));
  gdi::PngOptions options;
  options.transparent = true;
  options.transparent_colour = RGB(0, 0, 0);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(gdi::encode_png(fb, options, &bytes, &error)) << error;
  for (const auto& chunk : chunks(bytes)) EXPECT_NE(chunk.first, "tRNS");
}

struct TextCase {
  const char* name;
  std::string title, software;
  const char* title_chunk;  // "" when left out
};

class PngText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PngText, TitleAndSoftwareComeBackAsWritten) {
  const TextCase& c = GetParam();
  gdi::PngOptions options;
  options.title = c.title;
  options.software = c.software;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(gdi::encode_png(stripes(4), options, &bytes, &error)) << error;
  std::string type;
  EXPECT_EQ(text_of(bytes, "Title", &type), c.title);
  EXPECT_EQ(type, c.title_chunk);
  EXPECT_EQ(text_of(bytes, "Software", &type), c.software);
  int w = 0, h = 0;
  // The chunk walk above ignores CRCs, so a full decode checks that libpng accepts the file with
  // its text chunks.
  EXPECT_FALSE(decode_rgba(bytes, &w, &h).empty()) << "a reader refuses it";
}

// tEXt holds Latin-1 only, so the Cyrillic title, given here as UTF-8 bytes, has to come back from
// an iTXt chunk.
INSTANTIATE_TEST_SUITE_P(
    Texts, PngText,
    ::testing::Values(TextCase{"ascii", "Roses", "RZDEMO", "tEXt"},
                      TextCase{"cyrillic",
                               "\xD0\x92\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0", "",
                               "iTXt"},
                      TextCase{"none", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both overloads must agree byte for byte, not just in their pixels, so default options add no
// chunk and change no format.
TEST(PngText, NoOptionsGiveThePlainWritersBytes) {
  const gdi::Framebuffer fb = stripes(16);
  std::vector<uint8_t> plain, with_none;
  std::string error;
  ASSERT_TRUE(gdi::encode_png(fb, &plain, &error));
  ASSERT_TRUE(gdi::encode_png(fb, gdi::PngOptions{}, &with_none, &error));
  EXPECT_EQ(plain, with_none);
}

}  // namespace
