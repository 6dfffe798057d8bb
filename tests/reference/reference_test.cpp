// The reference images: every case of cases.txt painted afresh by rorezivi-cli render equals
// its committed PNG pixel for pixel. scripts/make-reference-images writes them again after
// a change that is meant to change what is painted.
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Reads the case list, starts the renderer once per case as a child process, decodes the fresh PNG
// and the committed one to plain RGB, and compares them. Another test holds the case names against
// the image files in both directions, so that neither a case without an image nor an image without
// a case goes unnoticed. Both tests read the list anew and find their inputs through the
// directories compiled in as RZ_SOURCE_DIR and RZ_BINARY_DIR.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(RZ_SOURCE_DIR) / "tests" / "reference";

struct Case {
  std::string name;
  std::string sample;
  std::vector<std::string> options;
};

std::vector<Case> read_cases() {
  std::vector<Case> cases;
  std::ifstream in(kHere / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Case c;
    // Blank lines, lines whose first word starts with #, and lines with a name but no sample are
    // dropped without a message.
    if (!(words >> c.name) || c.name[0] == '#' || !(words >> c.sample)) continue;
    for (std::string w; words >> w;) c.options.push_back(w);
    cases.push_back(std::move(c));
  }
  return cases;
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool read_png(const fs::path& path, Image* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer from it: three bytes
  // a pixel, so 640 x 480 needs 921600. The row stride of 0 below means rows without padding,
  // which the pixel loop relies on.
  image.format = PNG_FORMAT_RGB;
  out->width = int(image.width);
  out->height = int(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

// Runs rorezivi-cli render without a shell; its exit status, or -1.
int render(const Case& c, const fs::path& out) {
  std::vector<std::string> args{fs::path(RZ_BINARY_DIR) / "rorezivi-cli", "render",
                                (fs::path(RZ_SOURCE_DIR) / "examples" / c.sample).string(), "-o",
                                out.string()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  // The pointers lead into the strings of args, so args must be complete here: another insert
  // could move the strings and leave argv dangling.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Reference, EveryCaseHasItsImageAndNoImageIsLeftOver) {
  std::set<std::string> cases, images;
  for (const Case& c : read_cases()) EXPECT_TRUE(cases.insert(c.name).second) << c.name;
  for (const auto& e : fs::directory_iterator(kHere / "images"))
    images.insert(e.path().stem().string());
  // An empty list against an empty directory would otherwise compare equal.
  EXPECT_GE(cases.size(), 6u);
  EXPECT_EQ(cases, images) << "scripts/make-reference-images writes them again";
}

TEST(Reference, FreshPaintsEqualTheImagesPixelForPixel) {
  const fs::path out = fs::temp_directory_path() / ("rz-reference-" + std::to_string(getpid()));
  fs::create_directories(out);
  for (const Case& c : read_cases()) {
    SCOPED_TRACE(c.name);
    const fs::path fresh = out / (c.name + ".png");
    ASSERT_EQ(render(c, fresh), 0);
    Image want, got;
    ASSERT_TRUE(read_png(kHere / "images" / (c.name + ".png"), &want));
    ASSERT_TRUE(read_png(fresh, &got));
    // Sizes first, because the loop indexes both buffers by want's length.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    long differ = 0, first = -1;
    for (size_t i = 0; i < want.rgb.size(); i += 3)
      if (want.rgb[i] != got.rgb[i] || want.rgb[i + 1] != got.rgb[i + 1] ||
          want.rgb[i + 2] != got.rgb[i + 2]) {
        // Three bytes make a pixel: at width 640, i = 3846 is pixel 1282, reported as (2, 2).
        if (first < 0) first = long(i / 3);
        ++differ;
      }
    EXPECT_EQ(differ, 0) << "first at (" << first % want.width << ", " << first / want.width
                         << "); if the change is meant, scripts/make-reference-images";
  }
  fs::remove_all(out);
}

}  // namespace
