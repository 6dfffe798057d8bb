// The PDF device: one page of the kept part's size, the title and creator in the document's
// information, no date (the same bytes every time), and the SVG device's shapes: one stroked
// path a run of lines, a square a pixel, zero-length lines left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/output/pdf/pdf.h"

namespace {

std::string document(gdi::PdfDevice& pdf) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pdf.document(&bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

void draw(gdi::PdfDevice& pdf) {
  const gdi::Pen thin{PS_SOLID, 1, RGB(255, 0, 0)}, wide{PS_SOLID, 6, RGB(0, 0, 255)};
  pdf.fill(RGB(0, 0, 0));
  pdf.line_to(1, 1, 30, 1, thin);
  pdf.line_to(30, 1, 30, 20, thin);
  pdf.line_to(30, 20, 30, 20, thin);  // length zero
  pdf.move_to(5, 5);
  pdf.line_to(5, 5, 40, 30, wide);
  pdf.set_pixel(7, 8, RGB(0, 255, 0));
}

TEST(Pdf, OnePageOfTheKeptSizeWithItsTitleAndNoDate) {
  gdi::PdfDevice pdf(120, 90);
  draw(pdf);
  pdf.keep(10, 5, 100, 75);
  pdf.set_text("Roses", "RZDEMO");
  const std::string doc = document(pdf);
  EXPECT_EQ(doc.rfind("%PDF-", 0), 0u);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 100 75 ]"), std::string::npos);
  EXPECT_NE(doc.find("/Title (Roses)"), std::string::npos);
  EXPECT_NE(doc.find("/Creator (RZDEMO)"), std::string::npos);
  EXPECT_EQ(doc.find("/CreationDate"), std::string::npos);
  EXPECT_EQ(doc.find("/Type /Page\n"), doc.rfind("/Type /Page\n")) << "more than one page";

  gdi::PdfDevice again(120, 90);
  draw(again);
  again.keep(10, 5, 100, 75);
  again.set_text("Roses", "RZDEMO");
  EXPECT_EQ(document(again), doc);
}

TEST(Pdf, WithoutTextsTheInformationHasNoTitle) {
  gdi::PdfDevice pdf(20, 10);
  draw(pdf);
  const std::string doc = document(pdf);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 20 10 ]"), std::string::npos);
  EXPECT_EQ(doc.find("/Title"), std::string::npos);
}

TEST(Pdf, AnEmptyPageIsRefused) {
  gdi::PdfDevice pdf(0, 10);
  std::string error;
  EXPECT_FALSE(gdi::write_pdf(pdf, "/nonexistent/x.pdf", &error));
  EXPECT_NE(error.find("empty"), std::string::npos);
}

}  // namespace
