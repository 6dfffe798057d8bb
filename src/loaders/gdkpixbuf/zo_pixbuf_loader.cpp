// The image loader for gdk-pixbuf: every GTK program (image viewers, file managers, the file
// chooser's preview) opens ZO pictures through it. The bytes are collected as they come, up
// to the limit, judged at the end, and painted through librorezivi at the size the
// caller settles on (640 x 480 when it asks for none).
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "rorezivi.h"

namespace {

struct Context {
  GdkPixbufModuleSizeFunc size_func;
  GdkPixbufModulePreparedFunc prepared_func;
  GdkPixbufModuleUpdatedFunc updated_func;
  gpointer user_data;
  std::vector<uint8_t> bytes;
};

const rorezivi_limits& limits() {
  static const rorezivi_limits image_limits = rorezivi_image_limits();
  return image_limits;
}

gboolean fail(GError** error, GdkPixbufError code, const std::string& text) {
  g_set_error_literal(error, GDK_PIXBUF_ERROR, code, text.c_str());
  return FALSE;
}

gpointer begin_load(GdkPixbufModuleSizeFunc size_func, GdkPixbufModulePreparedFunc prepared_func,
                    GdkPixbufModuleUpdatedFunc updated_func, gpointer user_data, GError** error) {
  try {
    return new Context{size_func, prepared_func, updated_func, user_data, {}};
  } catch (const std::bad_alloc&) {
    fail(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "no memory for a ZO picture");
    return nullptr;
  }
}

gboolean load_increment(gpointer data, const guchar* buf, guint size, GError** error) {
  Context* c = static_cast<Context*>(data);
  // More than the limit is refused at once: the rest of the file is never read.
  if (uint64_t(c->bytes.size()) + size > limits().bytes)
    return fail(error, GDK_PIXBUF_ERROR_FAILED,
                "ZO picture longer than " + std::to_string(limits().bytes) + " bytes");
  try {
    c->bytes.insert(c->bytes.end(), buf, buf + size);
  } catch (const std::bad_alloc&) {
    return fail(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "no memory for a ZO picture");
  }
  return TRUE;
}

// The error for what the library gave instead of a picture or an image.
gboolean refused(GError** error, const rorezivi_error& why) {
  switch (why.status) {
    case ROREZIVI_INVALID: return fail(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, why.message);
    case ROREZIVI_BEYOND_LIMITS:
      return fail(error, GDK_PIXBUF_ERROR_FAILED, std::string("ZO picture ") + why.message);
    case ROREZIVI_NO_MEMORY: return fail(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, why.message);
    default: break;
  }
  return fail(error, GDK_PIXBUF_ERROR_FAILED, why.message);
}

// Closes the picture however the load ends.
struct Picture {
  rorezivi_picture* handle = nullptr;
  ~Picture() { rorezivi_close(handle); }
};

// Hands the collected bytes over in the order loaders keep: the file is judged first, so
// that no size is announced for a file that is then refused; the caller settles the size,
// the pixbuf is made and announced (a client may clear or take its buffer then), and only
// then painted and announced as updated.
gboolean finish(Context* c, GError** error) {
  rorezivi_error why{};
  Picture picture;
  if (rorezivi_open_bytes(c->bytes.data(), c->bytes.size(), &limits(), &picture.handle, &why) !=
      ROREZIVI_OK)
    return refused(error, why);
  rorezivi_verdict verdict{};
  rorezivi_check(picture.handle, &verdict);
  if (!verdict.valid) return fail(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, verdict.message);
  int width = ROREZIVI_IMAGE_WIDTH, height = ROREZIVI_IMAGE_HEIGHT;
  if (c->size_func) c->size_func(&width, &height, c->user_data);
  const int asked_width = width, asked_height = height;
  if (!rorezivi_image_fit(&width, &height, &limits()))
    return fail(error, GDK_PIXBUF_ERROR_FAILED,
                "ZO picture asked for at " + std::to_string(asked_width) + " x " +
                    std::to_string(asked_height) + " pixels: no image of that size");
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (!pixbuf)
    return fail(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
                "no memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                    " image of the ZO picture");
  if (c->prepared_func) c->prepared_func(pixbuf, nullptr, c->user_data);
  const size_t stride = size_t(gdk_pixbuf_get_rowstride(pixbuf));
  if (rorezivi_render_image(picture.handle, asked_width, asked_height, &limits(),
                            gdk_pixbuf_get_pixels(pixbuf), stride,
                            gdk_pixbuf_get_byte_length(pixbuf), &why) != ROREZIVI_OK) {
    g_object_unref(pixbuf);
    return refused(error, why);
  }
  if (c->updated_func) c->updated_func(pixbuf, 0, 0, width, height, c->user_data);
  g_object_unref(pixbuf);
  return TRUE;
}

gboolean stop_load(gpointer data, GError** error) {
  Context* c = static_cast<Context*>(data);
  gboolean ok;
  try {
    ok = finish(c, error);
  } catch (const std::bad_alloc&) {
    ok = fail(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "no memory for a ZO picture");
  }
  delete c;
  return ok;
}

// The file type's magic: the screen height word (199, 349 or 479, low byte first) and a
// character-set byte of 0..3, at the start or after a zero word; one pattern for each. A
// zero byte is written as 'x' in the prefix (which ends at its first zero) and 'z' in the
// mask, which wants a zero there.
constexpr int kHeights[] = {199, 349, 479};
constexpr int kPatterns = 2 * 3 * 4;
struct Signatures {
  char prefix[kPatterns][6]{};
  char mask[kPatterns][6]{};
  GdkPixbufModulePattern patterns[kPatterns + 1]{};
};

void put_byte(char* prefix, char* mask, int at, int value) {
  prefix[at] = value ? char(value) : 'x';
  mask[at] = value ? ' ' : 'z';
}

GdkPixbufModulePattern* signatures() {
  static Signatures s;
  int n = 0;
  for (int zero_word = 0; zero_word < 2; ++zero_word)
    for (int height : kHeights)
      for (int charset = 0; charset <= 3; ++charset, ++n) {
        int at = 0;
        if (zero_word) {
          put_byte(s.prefix[n], s.mask[n], at++, 0);
          put_byte(s.prefix[n], s.mask[n], at++, 0);
        }
        put_byte(s.prefix[n], s.mask[n], at++, height & 0xFF);
        put_byte(s.prefix[n], s.mask[n], at++, height >> 8);
        put_byte(s.prefix[n], s.mask[n], at++, charset);
        s.patterns[n] = {s.prefix[n], s.mask[n], 100};
      }
  s.patterns[n] = {nullptr, nullptr, 0};
  return s.patterns;
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
  module->begin_load = begin_load;
  module->stop_load = stop_load;
  module->load_increment = load_increment;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
  static const gchar* mime_types[] = {"image/x-zo", nullptr};
  static const gchar* extensions[] = {"zo", nullptr};
  info->name = const_cast<gchar*>("zo");
  info->signature = signatures();
  info->description = const_cast<gchar*>("ZO vector picture");
  info->mime_types = const_cast<gchar**>(mime_types);
  info->extensions = const_cast<gchar**>(extensions);
  // Several threads may load at once: the library lets one paint at a time.
  info->flags = GDK_PIXBUF_FORMAT_SCALABLE | GDK_PIXBUF_FORMAT_THREADSAFE;
  info->license = const_cast<gchar*>("MIT");
}

}  // extern "C"
