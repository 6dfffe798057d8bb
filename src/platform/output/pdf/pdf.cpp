// The PDF device's files: the document of a drawing, made by the system's device
// (pdf_posix.cpp over cairo, pdf_win32.cpp without it), written whole or not at all.
#include "platform/output/pdf/pdf.h"

#include "platform/output/output_file.h"

namespace gdi {

namespace {

// The document's bytes, or false with *error naming `shown`.
bool pdf_bytes(PdfDevice& pdf, const std::string& shown, std::vector<uint8_t>* bytes,
               std::string* error) {
  if (pdf.width() <= 0 || pdf.height() <= 0) {
    if (error) *error = "cannot write an empty drawing to " + shown;
    return false;
  }
  std::string why;
  if (!pdf.document(bytes, &why)) {
    if (error) *error = out::cannot_write(shown, why);
    return false;
  }
  return true;
}

}  // namespace

// The target is not touched until the whole document has been made in memory.
bool write_pdf(PdfDevice& pdf, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  return pdf_bytes(pdf, path, &bytes, error) && out::write_whole_file(path, bytes, error);
}

bool write_pdf_catalogue(std::span<const PdfPage> pages, const std::string& title,
                         const std::string& creator, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!PdfDevice::catalogue(pages, title, creator, &bytes, &why)) {
    if (error) *error = out::cannot_write(path, why);
    return false;
  }
  return out::write_whole_file(path, bytes, error);
}

bool write_pdf(PdfDevice& pdf, const out::FolderEntry& at, std::string* error) {
  std::vector<uint8_t> bytes;
  return pdf_bytes(pdf, at.shown, &bytes, error) && out::write_whole_file_at(at, bytes, error);
}

}  // namespace gdi
