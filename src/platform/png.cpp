// Writing a framebuffer as an 8-bit RGB PNG file through libpng.
#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/output_file.h"

namespace gdi {
namespace {

// libpng reports errors through longjmp; the message is kept for the caller.
void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Everything that must survive the longjmp lives here, outside the setjmp frame.
struct Writer {
  std::string message;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  ~Writer() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The encoded bytes are collected in memory, so that the file is written in one piece.
void on_png_write(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void on_png_flush(png_structp) {}

bool write_rows(Writer& w, std::vector<uint8_t>* out, const Framebuffer& fb) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, out, on_png_write, on_png_flush);
  png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    out->clear();
    return false;
  };
  out->clear();
  if (fb.width() <= 0 || fb.height() <= 0) return fail("cannot write an empty image");

  Writer w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.message, on_png_error,
                                  on_png_warning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) return fail("out of memory");

  // libpng takes non-const row pointers but only reads through them when writing.
  const size_t stride = size_t(fb.width()) * 3;
  auto* base = const_cast<png_bytep>(fb.pixels().data());
  w.rows.resize(size_t(fb.height()));
  for (size_t y = 0; y < w.rows.size(); ++y) w.rows[y] = base + y * stride;

  if (!write_rows(w, out, fb)) return fail(w.message);
  return true;
}

bool write_png(const Framebuffer& fb, const std::string& path, std::string* error) {
  if (fb.width() <= 0 || fb.height() <= 0) {
    if (error) *error = "cannot write an empty image to " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  std::string why;
  if (!encode_png(fb, &bytes, &why)) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  }
  return out::write_whole_file(path, bytes, error);
}

}  // namespace gdi
