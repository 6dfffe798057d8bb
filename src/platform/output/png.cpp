// Writing a framebuffer as a PNG file through libpng.
//
// Pictures have few colours, so a framebuffer of at most 256 colours is written with a
// palette, in as few bits a pixel as its colours need (1, 2, 4 or 8), rows unfiltered, at a
// fast zlib level. Its image data is packed and compressed here, a large image in strips on
// several cores, and handed to libpng as finished chunks. A framebuffer of more colours is
// written by libpng as 8-bit RGB.
#include "platform/output/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/output/output_file.h"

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

// Pixels are indexed, packed and compressed in horizontal strips, one thread a strip; a
// small image is one strip, since starting threads would cost more than they save.
constexpr int kMaxStrips = 12;
constexpr size_t kPixelsPerStrip = size_t(64) * 1024;  // the least worth a thread of its own
constexpr size_t kMaxIdatChunk = size_t(1) << 20;
constexpr int kZlibLevel = 3;

// Colours (0xRRGGBB) to numbers below 256, by open addressing over 1024 slots: the table is
// never filled past a quarter.
struct ColourTable {
  static constexpr uint32_t kSlots = 1024, kEmpty = 0xFFFF'FFFF;
  uint32_t keys[kSlots];
  uint8_t values[kSlots];
  ColourTable() { std::fill(std::begin(keys), std::end(keys), kEmpty); }
  // The slot holding key, or the empty one where it goes. A multiplicative hash: the product
  // modulo 2^32, its top bits the slot.
  uint32_t slot_of(uint32_t key) const {
    uint32_t slot = uint32_t((uint64_t(key) * 2654435761u) & 0xFFFFFFFFu) >> 22;
    while (keys[slot] != key && keys[slot] != kEmpty) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }
};

// One strip's rows [first_row, end_row): its own colours in order of first appearance and
// each pixel as an index into them, then the packed rows compressed as a piece of one raw
// deflate stream.
struct Strip {
  int first_row = 0, end_row = 0;
  std::vector<uint32_t> colours;  // 0xRRGGBB
  bool too_many = false;          // more than 256 colours
  std::vector<uint8_t> index;     // one byte a pixel
  uint8_t to_palette[256] = {};   // the strip's colour number -> the image's palette index
  std::vector<uint8_t> deflated;
  uLong adler = 1;  // Adler-32 of the strip's packed rows
  size_t raw_size = 0;
  bool failed = false;
};

// Indexes the strip's pixels into its own colours. Runs of one colour are the rule in
// pictures, so the last colour is remembered before the table is asked.
void index_strip(const Framebuffer& fb, Strip* strip) {
  ColourTable table;
  const size_t width = size_t(fb.width());
  const size_t n = size_t(strip->end_row - strip->first_row) * width;
  const uint8_t* px = fb.pixels().data() + size_t(strip->first_row) * width * 3;
  strip->colours.reserve(256);
  strip->index.resize(n);
  uint8_t* index = strip->index.data();
  uint32_t last_key = ColourTable::kEmpty;
  uint8_t last_value = 0;
  for (size_t i = 0; i < n; ++i, px += 3) {
    const uint32_t key = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
    if (key != last_key) {
      const uint32_t slot = table.slot_of(key);
      if (table.keys[slot] == ColourTable::kEmpty) {
        if (strip->colours.size() == 256) {
          strip->too_many = true;
          return;
        }
        table.keys[slot] = key;
        table.values[slot] = uint8_t(strip->colours.size());
        strip->colours.push_back(key);
      }
      last_key = key;
      last_value = table.values[slot];
    }
    index[i] = last_value;
  }
}

struct Palette {
  png_color colours[256];
  int size = 0;  // 0 when the image has more than 256 colours
};

// The image's palette: every strip's colours, in order of first appearance over the image,
// and each strip's map to it. Allocates nothing, so that it cannot fail.
void merge_palettes(std::vector<Strip>& strips, Palette* palette) noexcept {
  ColourTable table;
  palette->size = 0;
  for (Strip& strip : strips) {
    if (strip.too_many) return;
    for (size_t c = 0; c < strip.colours.size(); ++c) {
      const uint32_t key = strip.colours[c];
      const uint32_t slot = table.slot_of(key);
      if (table.keys[slot] == ColourTable::kEmpty) {
        if (palette->size == 256) {
          palette->size = 0;
          return;
        }
        table.keys[slot] = key;
        table.values[slot] = uint8_t(palette->size);
        palette->colours[palette->size++] =
            png_color{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
      }
      strip.to_palette[c] = table.values[slot];
    }
  }
}

int bits_for(size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// Packs the strip's rows [from, to) (of the image) as the image data wants them: each row
// its filter byte, none, then the palette indexes at `bits` a pixel, the first in the high
// bits, the last byte of a row zero-filled.
std::vector<uint8_t> pack_rows(const Framebuffer& fb, int bits, const Strip& strip, int from,
                               int to) {
  const size_t width = size_t(fb.width());
  const size_t row_bytes = 1 + (width * size_t(bits) + 7) / 8;
  std::vector<uint8_t> raw(size_t(to - from) * row_bytes, 0);
  const uint8_t* map = strip.to_palette;
  const int per_byte = 8 / bits;
  for (int y = from; y < to; ++y) {
    uint8_t* out = raw.data() + size_t(y - from) * row_bytes + 1;
    const uint8_t* in = strip.index.data() + size_t(y - strip.first_row) * width;
    if (bits == 8) {
      for (size_t x = 0; x < width; ++x) out[x] = map[in[x]];
      continue;
    }
    size_t x = 0;
    for (; x + size_t(per_byte) <= width; x += size_t(per_byte)) {
      unsigned byte = 0;
      for (int k = 0; k < per_byte; ++k) byte = byte << bits | map[in[x + size_t(k)]];
      *out++ = uint8_t(byte);
    }
    if (x < width) {
      unsigned byte = 0;
      int k = 0;
      for (; x < width; ++x, ++k) byte = byte << bits | map[in[x]];
      *out = uint8_t(byte << (bits * (per_byte - k)));
    }
  }
  return raw;
}

// Packs a strip's rows and compresses them as one piece of a raw deflate stream. A piece
// starts with the previous strip's last 32 KiB of packed rows as its dictionary, so matches
// reach back across strips as in one stream, and ends with a sync flush (byte-aligned, so
// that the pieces join end to end) or, for the last strip, the stream's end.
void pack_and_deflate(const Framebuffer& fb, int bits, const Strip* previous, bool last,
                      Strip* strip) {
  constexpr size_t kWindow = size_t(32) * 1024;
  std::vector<uint8_t> raw = pack_rows(fb, bits, *strip, strip->first_row, strip->end_row);
  strip->raw_size = raw.size();
  strip->adler = adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()));
  std::vector<uint8_t> dictionary;
  if (previous) {
    const size_t row_bytes = 1 + (size_t(fb.width()) * size_t(bits) + 7) / 8;
    const int rows = int(std::min((kWindow + row_bytes - 1) / row_bytes,
                                  size_t(previous->end_row - previous->first_row)));
    dictionary = pack_rows(fb, bits, *previous, previous->end_row - rows, previous->end_row);
  }

  z_stream z{};
  if (deflateInit2(&z, kZlibLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    strip->failed = true;
    return;
  }
  if (!dictionary.empty()) {
    const size_t keep = std::min(kWindow, dictionary.size());
    if (deflateSetDictionary(&z, dictionary.data() + dictionary.size() - keep, uInt(keep)) !=
        Z_OK) {
      strip->failed = true;
      deflateEnd(&z);
      return;
    }
  }
  // deflateBound allows for the stream's end; a sync flush adds at most a few bytes more.
  strip->deflated.resize(deflateBound(&z, uLong(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = uInt(raw.size());
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    const size_t done = z.total_out;
    z.next_out = strip->deflated.data() + done;
    z.avail_out = uInt(strip->deflated.size() - done);
    const int status = deflate(&z, flush);
    if (status == Z_STREAM_ERROR) {
      strip->failed = true;
      break;
    }
    const bool finished = last ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
    if (finished) break;
    strip->deflated.resize(strip->deflated.size() * 2);
  }
  strip->deflated.resize(z.total_out);
  deflateEnd(&z);
}

// The image data of a palette image: a zlib stream of the strips' pieces behind its header
// (deflate, 32K window, a fast level), and the Adler-32 of all the packed rows.
std::vector<uint8_t> zlib_stream(const std::vector<Strip>& strips) {
  size_t total = 2 + 4;
  for (const Strip& strip : strips) total += strip.deflated.size();
  std::vector<uint8_t> data;
  data.reserve(total);
  data.push_back(0x78);
  data.push_back(0x5E);  // the fast levels' flag, with the check bits that make it a multiple of 31
  uLong adler = adler32(0, nullptr, 0);
  for (const Strip& strip : strips) {
    data.insert(data.end(), strip.deflated.begin(), strip.deflated.end());
    adler = adler32_combine(adler, strip.adler, z_off_t(strip.raw_size));
  }
  for (int shift = 24; shift >= 0; shift -= 8) data.push_back(uint8_t(adler >> shift));
  return data;
}

// The strips to cut a framebuffer into: about one for every kPixelsPerStrip pixels, at most
// kMaxStrips, never more than its rows. The count depends on the image alone, never on the
// machine, so that a picture gives the same bytes wherever and however it is written.
int strips_for(const Framebuffer& fb) {
  const size_t pixels = size_t(fb.width()) * size_t(fb.height());
  const size_t wanted = std::min(pixels / kPixelsPerStrip, size_t(kMaxStrips));
  return int(std::max<size_t>(1, wanted));
}

// The one meeting point of the strip threads: the last of `count` to arrive runs `done`,
// then all go on. A mutex and a condition variable rather than std::barrier, whose futex
// wait in libstdc++ 12 was seen to hang under wine.
class Meeting {
 public:
  Meeting(int count, std::function<void()> done) : waiting_(count), done_(std::move(done)) {}
  void arrive_and_wait() {
    std::unique_lock lock(mutex_);
    if (arrive()) return;
    met_.wait(lock, [&] { return over_; });
  }
  void arrive_and_drop() {
    std::lock_guard lock(mutex_);
    arrive();
  }

 private:
  // True for the last to arrive, who has run `done` and woken the rest.
  bool arrive() {
    if (--waiting_ > 0) return false;
    done_();
    over_ = true;
    met_.notify_all();
    return true;
  }
  std::mutex mutex_;
  std::condition_variable met_;
  int waiting_;
  bool over_ = false;
  std::function<void()> done_;
};

// Indexes every strip, then, once the palette is merged from theirs, packs and compresses
// them: on as many threads as strips but at most one a core, this one among them, each
// taking the next strip in turn. A thread the system refuses leaves its share to the others. A
// strip that runs out of memory is marked failed.
void encode_strips(const Framebuffer& fb, std::vector<Strip>& strips, Palette* palette) {
  const int count = int(strips.size());
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = std::min(count, cores);
  std::atomic<int> next_to_index{0}, next_to_pack{0};
  auto merge = [&]() noexcept { merge_palettes(strips, palette); };
  Meeting sync(workers, merge);
  auto work = [&] {
    for (int i; (i = next_to_index++) < count;) {
      try {
        index_strip(fb, &strips[size_t(i)]);
      } catch (const std::bad_alloc&) {
        strips[size_t(i)].failed = true;
      }
    }
    sync.arrive_and_wait();
    if (palette->size == 0) return;
    const int bits = bits_for(size_t(palette->size));
    for (int i; (i = next_to_pack++) < count;) {
      const Strip* previous = i > 0 ? &strips[size_t(i) - 1] : nullptr;
      try {
        pack_and_deflate(fb, bits, previous, i == count - 1, &strips[size_t(i)]);
      } catch (const std::bad_alloc&) {
        strips[size_t(i)].failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(size_t(workers));
  for (int t = 1; t < workers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      sync.arrive_and_drop();
    }
  }
  work();
  for (std::thread& t : threads) t.join();
}

// The text chunks: plain printable ASCII as tEXt, anything else as uncompressed iTXt.
void set_text(Writer& w, const PngOptions& options) {
  const std::pair<const char*, const std::string*> items[] = {{"Title", &options.title},
                                                              {"Software", &options.software}};
  png_text text[2] = {};
  int count = 0;
  for (const auto& [key, value] : items) {
    if (value->empty()) continue;
    const bool ascii =
        std::all_of(value->begin(), value->end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    png_text& t = text[count++];
    t.compression = ascii ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
    t.key = const_cast<png_charp>(key);
    t.text = const_cast<png_charp>(value->c_str());
    if (ascii) t.text_length = value->size();
    else t.itxt_length = value->size();
  }
  if (count > 0) png_set_text(w.png, w.info, text, count);
}

bool write_palette(Writer& w, std::vector<uint8_t>* out, const Framebuffer& fb,
                   const Palette& palette, const std::vector<uint8_t>& data,
                   const PngOptions& options) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, out, on_png_write, on_png_flush);
  png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()),
               bits_for(size_t(palette.size)), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(w.png, w.info, palette.colours, palette.size);
  if (options.transparent) {
    // The alpha of each palette entry up to the transparent one; the rest are opaque.
    png_byte alpha[256];
    std::fill(std::begin(alpha), std::end(alpha), png_byte(255));
    const COLORREF c = options.transparent_colour;
    for (int i = 0; i < palette.size; ++i) {
      const png_color& p = palette.colours[i];
      if (p.red == GetRValue(c) && p.green == GetGValue(c) && p.blue == GetBValue(c)) {
        alpha[i] = 0;
        png_set_tRNS(w.png, w.info, alpha, i + 1, nullptr);
        break;
      }
    }
  }
  set_text(w, options);
  png_write_info(w.png, w.info);
  // The image data is ours, already compressed: libpng writes it as chunks, and the end
  // chunk after it (its png_write_end would want to write image data of its own).
  for (size_t at = 0; at < data.size(); at += kMaxIdatChunk)
    png_write_chunk(w.png, reinterpret_cast<png_const_bytep>("IDAT"), data.data() + at,
                    std::min(kMaxIdatChunk, data.size() - at));
  png_write_chunk(w.png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}

// The framebuffer's pixels with an alpha byte each: 0 for the transparent colour, else 255.
std::vector<uint8_t> with_alpha(const Framebuffer& fb, COLORREF transparent) {
  const std::span<const uint8_t> px = fb.pixels();
  std::vector<uint8_t> out(px.size() / 3 * 4);
  const uint8_t r = uint8_t(GetRValue(transparent)), g = uint8_t(GetGValue(transparent)),
                b = uint8_t(GetBValue(transparent));
  for (size_t i = 0, o = 0; i < px.size(); i += 3, o += 4) {
    out[o] = px[i];
    out[o + 1] = px[i + 1];
    out[o + 2] = px[i + 2];
    out[o + 3] = px[i] == r && px[i + 1] == g && px[i + 2] == b ? 0 : 255;
  }
  return out;
}

// Rare here (the program paints in a few colours): libpng's defaults, 8-bit RGB, or RGBA
// when a colour is transparent.
bool write_rgb(Writer& w, std::vector<uint8_t>* out, const Framebuffer& fb,
               const PngOptions& options) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, out, on_png_write, on_png_flush);
  png_set_IHDR(w.png, w.info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8,
               options.transparent ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  set_text(w, options);
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

bool encode(const Framebuffer& fb, const PngOptions& options, std::vector<uint8_t>* out,
            std::string* error, int strip_count) {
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

  // Strips of whole rows, as even as the rows allow.
  const int count = std::clamp(strip_count, 1, fb.height());
  std::vector<Strip> strips(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    strips[size_t(i)].first_row = int(int64_t(fb.height()) * i / count);
    strips[size_t(i)].end_row = int(int64_t(fb.height()) * (i + 1) / count);
  }
  Palette palette;
  encode_strips(fb, strips, &palette);
  for (const Strip& strip : strips)
    if (strip.failed) return fail("out of memory");
  if (palette.size > 0) {
    const std::vector<uint8_t> data = zlib_stream(strips);
    strips.clear();
    if (!write_palette(w, out, fb, palette, data, options)) return fail(w.message);
    return true;
  }
  strips.clear();
  // libpng takes non-const row pointers but only reads through them when writing.
  auto* base = const_cast<png_bytep>(fb.pixels().data());
  size_t channels = 3;
  std::vector<uint8_t> rgba;
  if (options.transparent) {
    try {
      rgba = with_alpha(fb, options.transparent_colour);
    } catch (const std::bad_alloc&) {
      return fail("out of memory");
    }
    base = rgba.data();
    channels = 4;
  }
  w.rows.resize(size_t(fb.height()));
  for (size_t y = 0; y < w.rows.size(); ++y) w.rows[y] = base + y * size_t(fb.width()) * channels;
  if (!write_rgb(w, out, fb, options)) return fail(w.message);
  return true;
}

}  // namespace

bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error) {
  return encode_png(fb, out, error, strips_for(fb));
}

bool encode_png(const Framebuffer& fb, const PngOptions& options, std::vector<uint8_t>* out,
                std::string* error) {
  return encode(fb, options, out, error, strips_for(fb));
}

bool encode_png(const Framebuffer& fb, std::vector<uint8_t>* out, std::string* error,
                int strip_count) {
  return encode(fb, PngOptions{}, out, error, strip_count);
}

namespace {

// The PNG bytes of the image, or false with *error naming `shown`.
bool png_bytes(const Framebuffer& fb, const PngOptions& options, const std::string& shown,
               std::vector<uint8_t>* bytes, std::string* error) {
  if (fb.width() <= 0 || fb.height() <= 0) {
    if (error) *error = "cannot write an empty image to " + shown;
    return false;
  }
  std::string why;
  if (!encode_png(fb, options, bytes, &why)) {
    if (error) *error = out::cannot_write(shown, why);
    return false;
  }
  return true;
}

}  // namespace

bool write_png(const Framebuffer& fb, const std::string& path, std::string* error) {
  return write_png(fb, PngOptions{}, path, error);
}

bool write_png(const Framebuffer& fb, const PngOptions& options, const std::string& path,
               std::string* error) {
  std::vector<uint8_t> bytes;
  return png_bytes(fb, options, path, &bytes, error) && out::write_whole_file(path, bytes, error);
}

bool write_png(const Framebuffer& fb, const out::FolderEntry& at, std::string* error) {
  return write_png(fb, PngOptions{}, at, error);
}

bool write_png(const Framebuffer& fb, const PngOptions& options, const out::FolderEntry& at,
               std::string* error) {
  std::vector<uint8_t> bytes;
  return png_bytes(fb, options, at.shown, &bytes, error) &&
         out::write_whole_file_at(at, bytes, error);
}

}  // namespace gdi
