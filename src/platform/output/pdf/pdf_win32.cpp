// The PDF device on Windows, where no cairo is built: it takes the drawing calls and draws
// nothing, and every document it is asked for (so every file) is refused with a message
// saying why.
#include "platform/output/pdf/pdf.h"

namespace gdi {

struct PdfDevice::Cairo {};

namespace {

constexpr const char* kNoPdf = "this build for Windows writes no PDF documents (it has no cairo)";

}  // namespace

PdfDevice::PdfDevice(int width, int height)
    : width_(width), height_(height), keep_width_(width), keep_height_(height) {}

PdfDevice::~PdfDevice() = default;

void PdfDevice::fill(COLORREF) {}

void PdfDevice::rectangle(int, int, int, int, const Pen&, const Brush&) {}

void PdfDevice::move_to(int, int) {}

void PdfDevice::line_to(int, int, int, int, const Pen&) {}

void PdfDevice::set_pixel(int, int, COLORREF) {}

// write_pdf (pdf.cpp) asks for the document first, so every file is refused with this too.
bool PdfDevice::document(std::vector<uint8_t>*, std::string* error) {
  if (error) *error = kNoPdf;
  return false;
}

bool PdfDevice::catalogue(std::span<const PdfPage>, const std::string&, const std::string&,
                          std::vector<uint8_t>*, std::string* error) {
  if (error) *error = kNoPdf;
  return false;
}

}  // namespace gdi
