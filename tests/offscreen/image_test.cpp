// Images for other programs: the limits each picture or request runs into, the magic, and
// the image itself against the proportional paint.
#include "offscreen/image.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "offscreen/limits.h"
#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/framebuffer.h"
#include "render/drawlines.h"
#include "zowrite.h"

namespace {

using offscreen::Bound;
using offscreen::ImageResult;
using offscreen::Limits;

// The fields are, in order, the most bytes, the most commands, the longest side in pixels and the
// deadline in milliseconds. The four values differ, so a number in a message points to one field.
constexpr Limits kSmall{100, 10, 64, 2000};

// A VGA picture of `lines` corner-to-corner lines after a colour.
std::vector<uint8_t> lines_picture(int lines) {
  // The colour and the move count as commands too, so a picture of 15 lines has 17 commands.
  zo::Writer w = zo::Writer::old_format(zo::kVga);
  w.colour(12).move(0, 0);
  // The ends alternate, starting away from the origin where the move left the pen, so each draw
  // crosses the whole picture and none has zero length.
  for (int i = 0; i < lines; ++i) w.draw(i % 2 ? 0 : 31999, i % 2 ? 0 : 24000);
  return w.bytes();
}

TEST(ImageLimits, PicturesRunIntoTheFirstBoundTheyPass) {
  struct Case {
    uint64_t bytes;
    int32_t commands;
    Bound bound;
  };
  // Both limits are inclusive: 100 bytes and 10 commands are still within. When both are passed,
  // as with 101 and 11, the bytes are named because they are judged first.
  const Case cases[] = {
      {100, 10, Bound::within}, {101, 10, Bound::bytes}, {100, 11, Bound::commands},
      {0, 0, Bound::within},    {101, 11, Bound::bytes}, {1, 1, Bound::within},
  };
  for (const Case& c : cases)
    EXPECT_EQ(offscreen::bound_of_picture(c.bytes, c.commands, kSmall), c.bound)
        << c.bytes << " bytes, " << c.commands << " commands";
}

TEST(ImageLimits, RequestsAreFittedIntoTheLargestSideKeepingTheirShape) {
  struct Case {
    int width, height;
    bool ok;
    int fitted_width, fitted_height;
  };
  // The longer side becomes 64 and the other is scaled with it: 640 x 480 gives 480 * 64 / 640 =
  // 48. A side that would shrink to nothing is kept at 1, as for 1000 x 1. Sizes below 1 are
  // refused and left as they came. The width 1 << 30 times 64 does not fit in 32 bits, so it also
  // guards the arithmetic.
  const Case cases[] = {
      {64, 48, true, 64, 48},    {640, 480, true, 64, 48}, {480, 640, true, 48, 64},
      {1000, 1, true, 64, 1},    {1, 1000, true, 1, 64},   {64, 64, true, 64, 64},
      {65, 65, true, 64, 64},    {0, 48, false, 0, 48},    {64, -1, false, 64, -1},
      {1 << 30, 3, true, 64, 1},
  };
  for (const Case& c : cases) {
    // Copies, because fit_side() rewrites both values in place.
    int w = c.width, h = c.height;
    EXPECT_EQ(offscreen::fit_side(&w, &h, kSmall), c.ok) << c.width << "x" << c.height;
    EXPECT_EQ(w, c.fitted_width) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.fitted_height) << c.width << "x" << c.height;
  }
}

TEST(ImageLimits, TheWordsNameTheLimitAndTheValue) {
  EXPECT_EQ(offscreen::bound_text(Bound::bytes, kSmall, 150), "longer than 100 bytes (150)");
  EXPECT_EQ(offscreen::bound_text(Bound::commands, kSmall, 12), "more than 10 commands (12)");
  // The deadline has no measured value to report, so the last argument is left out and no
  // bracketed number follows.
  EXPECT_EQ(offscreen::bound_text(Bound::deadline, kSmall), "painting took longer than 2000 ms");
  // The limits every caller shares hold the thumbnailer's largest size.
  EXPECT_GE(offscreen::kImageLimits.side, 2048);
}

TEST(PictureImage, IsThePictureAreaOfTheProportionalPaint) {
  const std::vector<uint8_t> bytes = lines_picture(5);
  struct Case {
    int width, height, image_width, image_height;
  };
  // The image is the 4:3 area alone, without the grey around it: 128 x 128 gives 128 * 3 / 4 = 96
  // rows, and 96 x 128 gives 72.
  const Case cases[] = {{640, 480, 640, 480}, {128, 128, 128, 96}, {96, 128, 96, 72}, {4, 3, 4, 3}};
  for (const Case& c : cases) {
    offscreen::Image image;
    std::string why;
    ASSERT_EQ(
        offscreen::picture_image(bytes, c.width, c.height, offscreen::kImageLimits, &image, &why),
        ImageResult::painted)
        << why;
    EXPECT_EQ(image.width, c.image_width);
    EXPECT_EQ(image.height, c.image_height);
    EXPECT_EQ(FileSize, 0u) << "the picture is unloaded again";
    // The same paint made directly, its picture area compared pixel for pixel.
    ASSERT_EQ(offscreen::load(bytes), offscreen::Load::loaded);
    // picture_image() has unloaded its picture, so this direct paint works on the fresh load
    // above, with the same size and proportional view.
    offscreen::ViewOptions view;
    view.width = c.width;
    view.height = c.height;
    view.propor = 1;
    gdi::Framebuffer client(c.width, c.height);
    const offscreen::Area used = offscreen::paint(view, {&client, {}, {}});
    ASSERT_EQ(used.width, image.width);
    ASSERT_EQ(used.height, image.height);
    // Differences are counted and judged once after the loops, so a wrong image gives one failure
    // instead of one for each pixel.
    int differing = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Pixels are three bytes each, red first, in rows from the top without padding. In an
        // image 128 wide, pixel (2, 1) starts at (128 + 2) * 3 = 390.
        const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
        // The image starts at the area's corner but the client does not, so the client is read at
        // an offset: for 128 x 128, image row 0 is client row 16.
        differing += client.pixel(used.left + x, used.top + y) != RGB(p[0], p[1], p[2]);
      }
    EXPECT_EQ(differing, 0) << c.width << "x" << c.height;
    offscreen::unload();
  }
}

TEST(PictureImage, RefusesWhatIsInvalidOrBeyondTheLimitsWithTheReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Limits limits;
    int width;
    ImageResult result;
    const char* words;
    bool before_paint;  // check_image() refuses it too, in the same words
  };
  // The 30 lines pass both small limits, and the byte limit is the one reported. The 5000 lines
  // make 5002 commands, within that case's 10000, so only the zero deadline can stop them. The
  // last case has a good picture and a width of 0, which is also passed as the height.
  const Case cases[] = {
      {"not a picture",
       {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
       offscreen::kImageLimits,
       64,
       ImageResult::invalid,
       "not a valid ZO picture: ",
       true},
      {"empty",
       {},
       offscreen::kImageLimits,
       64,
       ImageResult::invalid,
       "not a valid ZO picture: ",
       true},
      {"too long", lines_picture(30), kSmall, 64, ImageResult::beyond_limits,
       "longer than 100 bytes", true},
      {"too many commands", lines_picture(15), kSmall, 64, ImageResult::beyond_limits,
       "more than 10 commands (17)", true},
      {"past the deadline", lines_picture(5000), Limits{1 << 20, 10000, 2048, 0}, 2048,
       ImageResult::beyond_limits, "painting took longer than 0 ms", false},
      {"no size", lines_picture(5), offscreen::kImageLimits, 0, ImageResult::unreadable, "no image",
       false},
  };
  for (const Case& c : cases) {
    offscreen::Image image;
    std::string why;
    EXPECT_EQ(offscreen::picture_image(c.bytes, c.width, c.width, c.limits, &image, &why), c.result)
        << c.what;
    // Position 0 means the reason begins with these words; details may follow them.
    EXPECT_EQ(why.find(c.words), 0u) << c.what << ": " << why;
    EXPECT_EQ(image.width, 0) << c.what;
    EXPECT_EQ(FileSize, 0u) << c.what << ": no picture is left loaded";
    std::string judged_why;
    // check_image() is given no size and does not paint, so it cannot foresee the deadline or the
    // missing size. For those cases it answers painted with an empty reason.
    EXPECT_EQ(offscreen::check_image(c.bytes, c.limits, &judged_why),
              c.before_paint ? c.result : ImageResult::painted)
        << c.what;
    EXPECT_EQ(judged_why, c.before_paint ? why : "") << c.what;
    EXPECT_EQ(FileSize, 0u) << c.what << ": check_image leaves no picture loaded";
  }
}

// A loader announces image_size() before it paints: the image has that size for every
// request, and where the proportional paint has a picture area, it is that area. One pixel
// wide, the area has no rows: the image is then the 4 x 3 image's pixels averaged.
TEST(PictureImage, EveryRequestOfOnePixelOrMoreGivesAnImageOfImageSize) {
  const std::vector<uint8_t> bytes = lines_picture(7);
  struct Case {
    int width, height, image_width, image_height;
  };
  // With a side limit of 2048, the request is fitted first, rounding to the nearest, and then the
  // 4:3 area is cut, rounding down. For 5 x 4000 the width is 5 * 2048 / 4000 = 2.56, so 3, and
  // the height 3 * 3 / 4 = 2.25, so 2. For 4000 x 10 the height is 5.12, so 5, and the width 5 * 4
  // / 3, so 6.
  const Case cases[] = {{1, 1, 1, 1},          {1, 2048, 1, 1},  {2048, 1, 1, 1},
                        {2, 2, 2, 1},          {3, 3, 3, 2},     {4, 3, 4, 3},
                        {5, 4000, 3, 2},       {4000, 10, 6, 5}, {2048, 2048, 2048, 1536},
                        {1000, 100000, 20, 15}};
  // The reference for requests one pixel wide, whose single pixel is the average of these 12.
  offscreen::Image four_by_three;
  std::string why;
  ASSERT_EQ(offscreen::picture_image(bytes, 4, 3, offscreen::kImageLimits, &four_by_three, &why),
            ImageResult::painted);
  for (const Case& c : cases) {
    int w = c.width, h = c.height;
    ASSERT_TRUE(offscreen::image_size(&w, &h, offscreen::kImageLimits));
    EXPECT_EQ(w, c.image_width) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.image_height) << c.width << "x" << c.height;
    offscreen::Image image;
    ASSERT_EQ(
        offscreen::picture_image(bytes, c.width, c.height, offscreen::kImageLimits, &image, &why),
        ImageResult::painted)
        << c.width << "x" << c.height << ": " << why;
    EXPECT_EQ(image.width, w) << c.width << "x" << c.height;
    EXPECT_EQ(image.height, h) << c.width << "x" << c.height;
    EXPECT_EQ(image.rgb.size(), size_t(w) * size_t(h) * 3);
    // The requested width decides, not the image's: 2048 x 1 also gives a 1 x 1 image but is not
    // compared with the average.
    if (c.width == 1) {
      for (size_t ch = 0; ch < 3; ++ch) {
        unsigned sum = 0;
        for (size_t i = 0; i < 12; ++i) sum += four_by_three.rgb[i * 3 + ch];
        // Adding half the divisor rounds to the nearest: a sum of 5 gives 0, a sum of 6 gives 1.
        EXPECT_EQ(image.rgb[ch], (sum + 6) / 12) << c.width << "x" << c.height << " channel " << ch;
      }
    }
  }
  // A refused size leaves the other side untouched as well.
  int w = 0, h = 5;
  EXPECT_FALSE(offscreen::image_size(&w, &h, offscreen::kImageLimits));
  EXPECT_EQ(h, 5);
}

// Hosts call from several threads at once: every image comes out whole and the same.
TEST(PictureImage, ThreadsAtOnceEachGetTheWholeImage) {
  const std::vector<uint8_t> a = lines_picture(40), b = lines_picture(3);
  offscreen::Image want_a, want_b;
  std::string why;
  ASSERT_EQ(offscreen::picture_image(a, 200, 150, offscreen::kImageLimits, &want_a, &why),
            ImageResult::painted);
  ASSERT_EQ(offscreen::picture_image(b, 120, 90, offscreen::kImageLimits, &want_b, &why),
            ImageResult::painted);
  // If both pictures gave the same pixels, an image handed to the wrong thread would go unnoticed.
  ASSERT_NE(want_a.rgb, want_b.rgb);
  std::vector<std::thread> threads;
  // Each thread counts in its own element and the counts are read after the joins, so they need no
  // lock.
  std::vector<int> wrong(8, 0);
  // The thread number is captured by value because the loop goes on changing it while the threads
  // run.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        offscreen::Image got;
        std::string w;
        // Neighbouring threads start with different pictures and every thread alternates, so loads
        // of both kinds compete for the one picture the program holds.
        const bool first = (t + i) % 2 == 0;
        offscreen::picture_image(first ? a : b, first ? 200 : 120, first ? 150 : 90,
                                 offscreen::kImageLimits, &got, &w);
        wrong[size_t(t)] += got.rgb != (first ? want_a.rgb : want_b.rgb);
      }
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[size_t(t)], 0) << "thread " << t;
}

TEST(PictureImage, TheMagicIsTheFileTypesOwn) {
  struct Case {
    std::vector<uint8_t> start;
    bool zo;
  };
  // Several refused starts are accepted ones cut one byte short, so the check has to look at the
  // length before it reads. The empty start is the extreme case.
  const Case cases[] = {
      {{0xC7, 0x00, 0x00}, true},
      {{0x5D, 0x01, 0x03}, true},
      {{0xDF, 0x01, 0x02, 0x10}, true},
      {{0x00, 0x00, 0xDF, 0x01, 0x01}, true},
      {{0xDF, 0x01, 0x04}, false},
      {{0xC8, 0x00, 0x00}, false},
      {{0xC7, 0x00}, false},
      {{0x00, 0x00, 0xDF, 0x01}, false},
      {{0x00, 0x00, 0xC7, 0x00, 0x07}, false},
      {{0x89, 'P', 'N', 'G'}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string bytes;
    // The bytes are spelled as decimal numbers for the failure message; streamed as uint8_t they
    // would appear as characters.
    for (uint8_t b : c.start) bytes += std::to_string(b) + " ";
    EXPECT_EQ(offscreen::has_zo_magic(c.start), c.zo) << bytes;
  }
}

}  // namespace
