// Writing a framebuffer as a PNG file through libpng.
//
// Pictures have few colours, so a framebuffer of at most 256 colours is written with a
// palette, in as few bits a pixel as its colours need (1, 2, 4 or 8), rows unfiltered, at a
// fast zlib level. A framebuffer of more colours is written as 8-bit RGB.
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>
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

// The framebuffer's colours in order of first appearance, and each pixel as its index;
// false when it has more than 256 colours.
struct Indexed {
  std::vector<png_color> palette;
  std::vector<uint8_t> index;  // one byte a pixel, rows top to bottom
};

bool index_colours(const Framebuffer& fb, Indexed* out) {
  // Open addressing over 1024 slots: the table never fills past a quarter.
  constexpr uint32_t kSlots = 1024, kEmpty = 0xFFFF'FFFF;
  uint32_t keys[kSlots];
  uint8_t values[kSlots];
  std::fill(std::begin(keys), std::end(keys), kEmpty);
  const auto px = fb.pixels();
  const size_t n = px.size() / 3;
  out->index.resize(n);
  uint32_t last_key = kEmpty;
  uint8_t last_value = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* q = px.data() + i * 3;
    const uint32_t key = uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    if (key != last_key) {
      // A multiplicative hash: the product modulo 2^32, its top bits the slot.
      uint32_t slot = uint32_t((uint64_t(key) * 2654435761u) & 0xFFFFFFFFu) >> 22;
      while (keys[slot] != key && keys[slot] != kEmpty) slot = (slot + 1) & (kSlots - 1);
      if (keys[slot] == kEmpty) {
        if (out->palette.size() == 256) return false;
        keys[slot] = key;
        values[slot] = uint8_t(out->palette.size());
        out->palette.push_back(png_color{q[0], q[1], q[2]});
      }
      last_key = key;
      last_value = values[slot];
    }
    out->index[i] = last_value;
  }
  return true;
}

int bits_for(size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

bool write_rows(Writer& w, std::vector<uint8_t>* out, const Framebuffer& fb,
                const Indexed* indexed) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, out, on_png_write, on_png_flush);
  if (indexed) {
    png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()),
                 bits_for(indexed->palette.size()), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(w.png, w.info, indexed->palette.data(), int(indexed->palette.size()));
    // Filters do little for packed indexes; zlib's level 3 keeps every sample picture
    // smaller than the RGB files of libpng's defaults, at a fraction of their time.
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(w.png, 3);
  } else {
    // Rare here (the program paints in a few colours): libpng's defaults.
    png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(w.png, w.info);
  if (indexed) png_set_packing(w.png);  // rows hold a byte a pixel; libpng packs the bits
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
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.message, on_png_error, on_png_warning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) return fail("out of memory");

  Indexed indexed;
  const bool few = index_colours(fb, &indexed);
  // libpng takes non-const row pointers but only reads through them when writing.
  const size_t stride = size_t(fb.width()) * (few ? 1 : 3);
  auto* base = few ? indexed.index.data() : const_cast<png_bytep>(fb.pixels().data());
  w.rows.resize(size_t(fb.height()));
  for (size_t y = 0; y < w.rows.size(); ++y) w.rows[y] = base + y * stride;

  if (!write_rows(w, out, fb, few ? &indexed : nullptr)) return fail(w.message);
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
