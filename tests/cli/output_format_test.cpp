// The table of output formats and the choice of an output's format by --format or by name.
#include "cli/output_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

TEST(OutputFormat, Table) {
  // Every row's word and every extension lead back to that row, and the words list is the
  // table's.
  size_t rows = 0;
  for (const OutputFormat& f : output_formats()) {
    EXPECT_EQ(output_format_named(f.name), &f) << f.name;
    EXPECT_EQ(&output_format(f.format), &f) << f.name;
    for (const char* const* e = f.extensions; *e; ++e) {
      EXPECT_EQ((*e)[0], '.') << f.name;
      EXPECT_EQ(output_format_of_name((std::string("a") + *e).c_str()), &f) << *e;
    }
    EXPECT_STREQ(output_format_words()[rows], f.name);
    ++rows;
  }
  EXPECT_EQ(output_format_words()[rows], nullptr);
  EXPECT_EQ(output_format_named("jpg"), nullptr);
  EXPECT_EQ(output_format_named("PNG"), nullptr);  // the words are lower case, as typed
}

TEST(OutputFormat, ChosenByName) {
  const char* const null_device = test_files::null_device();
  const ImageFormat png_only[] = {ImageFormat::png};
  struct Case {
    const char* out;
    const char* word;  // --format, or null
    bool png_only;
    bool ok;
    ImageFormat format;
  };
  const Case cases[] = {
      {"a.png", nullptr, false, true, ImageFormat::png},
      {"a.PNG", nullptr, false, true, ImageFormat::png},
      {"dir.svg/a.svg", nullptr, false, true, ImageFormat::svg},
      {"a.Svg", nullptr, false, true, ImageFormat::svg},
      {"a.svg", "png", false, true, ImageFormat::png},  // --format wins over the name
      {"a.jpg", "svg", false, true, ImageFormat::svg},
      {"a.pdf", nullptr, false, true, ImageFormat::pdf},
      {"a.PDF", nullptr, false, true, ImageFormat::pdf},
      {"a.png", "pdf", false, true, ImageFormat::pdf},
      {"-", "pdf", false, true, ImageFormat::pdf},
      {"-", nullptr, false, true, ImageFormat::png},  // standard output: PNG
      {"-", "svg", false, true, ImageFormat::svg},
      {null_device, nullptr, false, true, ImageFormat::png},  // a device: PNG
      {null_device, nullptr, true, true, ImageFormat::png},
      // Refused: a name that says no format, or one this command does not write.
      {"a.jpg", nullptr, false, false, ImageFormat::png},
      {"a.bmp", nullptr, false, false, ImageFormat::png},
      {"a.svgz", nullptr, false, false, ImageFormat::png},
      {"a", nullptr, false, false, ImageFormat::png},
      {".png", nullptr, false, false, ImageFormat::png},  // an ending alone names nothing
      {"a.png.zo", nullptr, false, false, ImageFormat::png},
      {"a.svg", nullptr, true, false, ImageFormat::png},
      {"a.pdf", nullptr, true, false, ImageFormat::png},
      {"a.pdf.jpg", nullptr, false, false, ImageFormat::png},
      {"a.png", "svg", true, false, ImageFormat::png},
  };
  for (const Case& c : cases) {
    ImageFormat got = ImageFormat::png;
    std::string error;
    const bool ok = choose_output_format(
        c.out, c.word,
        c.png_only ? std::span<const ImageFormat>(png_only) : std::span<const ImageFormat>(), &got,
        &error);
    EXPECT_EQ(ok, c.ok) << c.out << " " << (c.word ? c.word : "");
    if (ok) {
      EXPECT_EQ(got, c.format) << c.out;
      EXPECT_TRUE(error.empty()) << c.out;
    } else {
      // The message names the output and every format the command writes.
      EXPECT_NE(error.find(c.word ? c.word : c.out), std::string::npos) << error;
      EXPECT_NE(error.find("png (.png)"), std::string::npos) << error;
      EXPECT_EQ(error.find("svg (.svg)") != std::string::npos, !c.png_only) << error;
      EXPECT_EQ(error.find("pdf (.pdf)") != std::string::npos, !c.png_only) << error;
    }
  }
}

TEST(OutputFormat, Fifo) {
  if (!test_files::fifos_in_file_tree()) GTEST_SKIP() << "no FIFOs in this system's file tree";
  // A FIFO has no extension to go by, whatever its name: PNG.
  const test_files::Scratch scratch("rz_format_fifo");
  const std::string fifo = scratch.path("out.jpg");
  ASSERT_TRUE(test_files::make_fifo(fifo));
  ImageFormat got = ImageFormat::svg;
  std::string error;
  EXPECT_TRUE(choose_output_format(fifo.c_str(), nullptr, {}, &got, &error)) << error;
  EXPECT_EQ(got, ImageFormat::png);
}

}  // namespace
