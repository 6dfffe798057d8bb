// Writing a framebuffer as an 8-bit RGB PNG file through libpng.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/gdi.h"

namespace gdi {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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

bool write_rows(Writer& w, std::FILE* file, const Framebuffer& fb) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, file);
  png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool write_png(const Framebuffer& fb, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (fb.width() <= 0 || fb.height() <= 0) return fail("cannot write an empty image to " + path);

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail("cannot open " + path + " for writing: " + std::strerror(errno));

  Writer w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.message, on_png_error,
                                  on_png_warning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) return fail("cannot write " + path + ": out of memory");

  // libpng takes non-const row pointers but only reads through them when writing.
  const size_t stride = size_t(fb.width()) * 3;
  auto* base = const_cast<png_bytep>(fb.pixels().data());
  w.rows.resize(size_t(fb.height()));
  for (size_t y = 0; y < w.rows.size(); ++y) w.rows[y] = base + y * stride;

  if (!write_rows(w, file.get(), fb)) return fail("cannot write " + path + ": " + w.message);
  std::FILE* f = file.release();
  if (std::fflush(f) != 0 || std::ferror(f)) {
    int e = errno;
    std::fclose(f);
    return fail("cannot write " + path + ": " + std::strerror(e));
  }
  if (std::fclose(f) != 0) return fail("cannot write " + path + ": " + std::strerror(errno));
  return true;
}

}  // namespace gdi
