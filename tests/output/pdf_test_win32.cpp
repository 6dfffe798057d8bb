// The PDF device of the Windows build, which has no cairo: it takes a paint, and refuses
// every document and every file with a message that says why, writing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/output/pdf/pdf.h"

namespace {

TEST(Pdf, RefusedWithItsReasonAndNothingWritten) {
  gdi::PdfDevice pdf(120, 90);
  pdf.fill(RGB(0, 0, 0));
  pdf.line_to(1, 1, 30, 1, gdi::Pen{PS_SOLID, 1, RGB(255, 0, 0)});
  pdf.keep(10, 5, 100, 75);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(pdf.document(&bytes, &error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find("no PDF"), std::string::npos) << error;
  const std::string path = testing::TempDir() + "rz_no.pdf";
  error.clear();
  EXPECT_FALSE(gdi::write_pdf(pdf, path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  struct stat st {};
  EXPECT_NE(::stat(path.c_str(), &st), 0) << "a file was written";
}

}  // namespace
