// The GIMP 2.10 plug-in for ZO pictures: File > Open (and gimp-file-load in scripts) opens a
// picture as an RGB image of one layer, painted through librorezivi at the natural
// size. The file is judged first; a damaged or hostile one gives GIMP our words.
#include <libgimp/gimp.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "rorezivi.h"

namespace {

constexpr const char* kLoadProcedure = "file-zo-load";

const rorezivi_limits& limits() {
  static const rorezivi_limits image_limits = rorezivi_image_limits();
  return image_limits;
}

// Reads the file to its end, but never more than the limit.
bool read_bounded(const char* name, std::vector<uint8_t>* bytes, std::string* why) {
  std::FILE* file = std::fopen(name, "rb");
  if (!file) {
    *why = "cannot open the ZO picture";
    return false;
  }
  unsigned char chunk[65536];
  bool whole = true;
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    if (uint64_t(bytes->size()) + n > limits().bytes) {
      *why = "ZO picture longer than " + std::to_string(limits().bytes) + " bytes";
      whole = false;
      break;
    }
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
  std::fclose(file);
  return whole;
}

// Paints the picture in `bytes` at the natural size into `rgb`; false with the reason in
// `why` when it is refused.
bool paint_picture(const std::vector<uint8_t>& bytes, int* width, int* height,
                   std::vector<uint8_t>* rgb, std::string* why) {
  rorezivi_error error{};
  rorezivi_picture* picture = nullptr;
  rorezivi_status status =
      rorezivi_open_bytes(bytes.data(), bytes.size(), &limits(), &picture, &error);
  if (status == ROREZIVI_OK) {
    *width = ROREZIVI_IMAGE_WIDTH;
    *height = ROREZIVI_IMAGE_HEIGHT;
    rorezivi_image_fit(width, height, &limits());
    rgb->resize(size_t(*width) * size_t(*height) * 3);
    status = rorezivi_render_image(picture, ROREZIVI_IMAGE_WIDTH, ROREZIVI_IMAGE_HEIGHT, &limits(),
                                   rgb->data(), size_t(*width) * 3, rgb->size(), &error);
    rorezivi_close(picture);
  }
  if (status == ROREZIVI_OK) return true;
  *why = status == ROREZIVI_BEYOND_LIMITS ? std::string("ZO picture ") + error.message
                                          : std::string(error.message);
  return false;
}

// Opens the picture as a new image; gives its id, or -1 with the reason in `why`.
gint32 load_picture(const char* name, std::string* why) {
  std::vector<uint8_t> bytes, rgb;
  int width = 0, height = 0;
  if (!read_bounded(name, &bytes, why) || !paint_picture(bytes, &width, &height, &rgb, why))
    return -1;
  const gint32 image = gimp_image_new(width, height, GIMP_RGB);
  gimp_image_set_filename(image, name);
  const gint32 layer = gimp_layer_new(image, "Background", width, height, GIMP_RGB_IMAGE, 100,
                                      GIMP_LAYER_MODE_NORMAL);
  gimp_image_insert_layer(image, layer, -1, 0);
  GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
  const GeglRectangle all = {0, 0, width, height};
  gegl_buffer_set(buffer, &all, 0, babl_format("R'G'B' u8"), rgb.data(), GEGL_AUTO_ROWSTRIDE);
  g_object_unref(buffer);
  return image;
}

// The file type's magic in GIMP's words, any one of them: "0,string,BYTES" for each screen
// height word (199, 349 or 479, low byte first) with a character-set byte of 0..3 after it,
// at the start or after a zero word; the bytes in octal.
std::string magics() {
  std::string list;
  for (const int zero_word : {0, 1})
    for (const int height : {199, 349, 479})
      for (int charset = 0; charset <= 3; ++charset) {
        char bytes[40];
        std::snprintf(bytes, sizeof bytes, "%s\\%03o\\%03o\\%03o", zero_word ? "\\000\\000" : "",
                      height & 0xFF, height >> 8, charset);
        list += std::string(list.empty() ? "" : ",") + "0,string," + bytes;
      }
  return list;
}

void query() {
  static const GimpParamDef args[] = {
      {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
       const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }")},
      {GIMP_PDB_STRING, const_cast<gchar*>("filename"),
       const_cast<gchar*>("The name of the file to load")},
      {GIMP_PDB_STRING, const_cast<gchar*>("raw-filename"), const_cast<gchar*>("The name entered")},
  };
  static const GimpParamDef results[] = {
      {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Output image")},
  };
  gimp_install_procedure(kLoadProcedure, "Loads ZO vector pictures",
                         "Opens a ZO picture, painted as the RoRezivi viewer paints it in "
                         "proportional mode, 640 x 480.",
                         "The RoRezivi developers", "The RoRezivi developers", "2027",
                         "ZO vector picture", nullptr, GIMP_PLUGIN, G_N_ELEMENTS(args),
                         G_N_ELEMENTS(results), args, results);
  gimp_register_file_handler_mime(kLoadProcedure, "image/x-zo");
  gimp_register_magic_load_handler(kLoadProcedure, "zo", "", magics().c_str());
}

void run(const gchar* name, gint nparams, const GimpParam* param, gint* nreturn_vals,
         GimpParam** return_vals) {
  static GimpParam values[2];
  *nreturn_vals = 1;
  *return_vals = values;
  values[0].type = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
  if (std::string(name) != kLoadProcedure || nparams < 3) return;
  gegl_init(nullptr, nullptr);
  std::string why;
  gint32 image = -1;
  try {
    image = load_picture(param[1].data.d_string, &why);
  } catch (const std::bad_alloc&) {
    why = "no memory for the ZO picture";
  }
  if (image == -1) {
    // GIMP shows the second value as the error of the load.
    static std::string message;
    message = why;
    *nreturn_vals = 2;
    values[0].data.d_status = GIMP_PDB_EXECUTION_ERROR;
    values[1].type = GIMP_PDB_STRING;
    values[1].data.d_string = const_cast<gchar*>(message.c_str());
    return;
  }
  *nreturn_vals = 2;
  values[0].data.d_status = GIMP_PDB_SUCCESS;
  values[1].type = GIMP_PDB_IMAGE;
  values[1].data.d_image = image;
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
