// The PDF device on every system: the page is of the kept size, and an empty drawing is
// refused by name, writing nothing, whether the system's device can make documents or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/output/pdf/pdf.h"

namespace {

TEST(Pdf, ThePageIsOfTheKeptSize) {
  gdi::PdfDevice pdf(120, 90);
  EXPECT_EQ(pdf.width(), 120);
  EXPECT_EQ(pdf.height(), 90);
  pdf.keep(10, 5, 100, 75);
  EXPECT_EQ(pdf.width(), 100);
  EXPECT_EQ(pdf.height(), 75);
}

TEST(Pdf, AnEmptyPageIsRefused) {
  struct Case {
    const char* what;
    int width, height;  // the area drawn on, all of it kept
    int keep_width, keep_height;
  };
  const Case cases[] = {
      {"no width", 0, 10, 0, 10},
      {"no height", 10, 0, 10, 0},
      {"nothing kept", 10, 10, 0, 5},
  };
  for (const Case& c : cases) {
    gdi::PdfDevice pdf(c.width, c.height);
    pdf.fill(RGB(0, 0, 0));
    pdf.keep(0, 0, c.keep_width, c.keep_height);
    const std::string path = testing::TempDir() + "rz_empty.pdf";
    std::string error;
    EXPECT_FALSE(gdi::write_pdf(pdf, path, &error)) << c.what;
    EXPECT_NE(error.find("empty drawing to " + path), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what << ": a file was written";
  }
}

}  // namespace
