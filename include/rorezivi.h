/* rorezivi.h: ZO pictures for other programs, in C and C++. Open a picture from bytes or a
   file, ask for its check's verdict and its description, paint it into your own pixel buffer
   or write it as PNG, SVG or PDF, as rorezivi-cli does. Link with
   `pkg-config --cflags --libs rorezivi`.

   Every call gives its outcome as a rorezivi_status and, when the caller passes a
   rorezivi_error, the words for it; none prints, exits or throws. Pictures are opaque
   handles; every text is UTF-8, owned by the handle and good until rorezivi_close().

   Threads: any call may come from any thread. The pictures are painted by one program that
   holds one picture at a time in program-wide state, so every call that opens, paints,
   writes or closes a picture takes one lock for the whole library: such calls run one at a
   time, whichever handles they are given. rorezivi_check() and rorezivi_describe() read
   what the handle keeps and take no lock. A handle may be shared between threads, but must
   not be closed while another thread still uses it. */
#ifndef ROREZIVI_H
#define ROREZIVI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROREZIVI_VERSION_MAJOR 1
#define ROREZIVI_VERSION_MINOR 2

/* The library's version, "MAJOR.MINOR.PATCH" (that of rorezivi-cli built with it), and its
   interface's major and minor numbers. */
const char* rorezivi_version(void);
int rorezivi_version_major(void);
int rorezivi_version_minor(void);

typedef enum rorezivi_status {
  ROREZIVI_OK = 0,
  ROREZIVI_INVALID = 1,       /* not a valid ZO picture: rorezivi_check() says why */
  ROREZIVI_BEYOND_LIMITS = 2, /* the bytes, commands, side or paint time of the limits */
  ROREZIVI_UNREADABLE = 3,    /* the file cannot be read */
  ROREZIVI_UNWRITABLE = 4,    /* the output cannot be written */
  ROREZIVI_NO_MEMORY = 5,
  ROREZIVI_BAD_ARGUMENT = 6 /* a null pointer, an option out of range, a buffer too small */
} rorezivi_status;

/* What went wrong, when a call's last argument points to one (it may be NULL). */
typedef struct rorezivi_error {
  rorezivi_status status;
  char message[512]; /* one line, UTF-8; empty after success */
} rorezivi_error;

/* The bounds on a picture opened or painted for a host that must not hang or run out of
   memory on a hostile file. A field of 0 sets no bound of its kind. Opening reads `bytes`
   and `commands`; painting `side` and `paint_ms`. A NULL limits pointer sets no bounds. */
typedef struct rorezivi_limits {
  uint64_t bytes;   /* the longest file read; a longer one is refused unread */
  int32_t commands; /* the most commands a picture may hold */
  int32_t side;     /* the largest side of an image, in pixels: a larger one is refused */
  int32_t paint_ms; /* the paint's deadline, in milliseconds: a paint past it gives nothing */
} rorezivi_limits;

/* The bounds that the desktop's image loaders and thumbnailer use. */
rorezivi_limits rorezivi_image_limits(void);

/* 1 when the `size` bytes at `start` begin as a ZO picture does (the file type's magic: the
   screen height word and the character set), else 0: for a host that picks a reader by a
   file's first bytes. The first 5 bytes are enough; a valid picture always matches, but a
   match is no verdict. */
int rorezivi_is_zo(const void* start, size_t size);

typedef struct rorezivi_picture rorezivi_picture;

/* Opens the picture in `size` bytes at `bytes` (copied: the caller may free them) or in the
   file at `path`. Any bytes that could be read are opened, valid or not: rorezivi_check()
   gives the verdict, and only a valid picture is described or painted. On success *picture
   is the new handle; otherwise it is NULL and the status says why (BEYOND_LIMITS: too many
   bytes, or a valid picture of too many commands). */
rorezivi_status rorezivi_open_bytes(const void* bytes, size_t size, const rorezivi_limits* limits,
                                    rorezivi_picture** picture, rorezivi_error* error);
rorezivi_status rorezivi_open_file(const char* path, const rorezivi_limits* limits,
                                   rorezivi_picture** picture, rorezivi_error* error);
/* Frees the handle and everything it owns; NULL is ignored. */
void rorezivi_close(rorezivi_picture* picture);

/* The check's verdict, as `rorezivi-cli check --json` gives it. */
typedef struct rorezivi_verdict {
  int valid;           /* 1: a valid picture, 0: not */
  const char* kind;    /* the fault's name ("code_cut"); NULL when valid */
  uint32_t offset;     /* the byte where the fault lies */
  uint32_t command;    /* where the command of a fault in the command stream begins */
  const char* message; /* "not a valid ZO picture: ..."; NULL when valid */
} rorezivi_verdict;
rorezivi_status rorezivi_check(const rorezivi_picture* picture, rorezivi_verdict* verdict);

/* A valid picture's description, the fields of `rorezivi-cli info --json`. The old file form
   has no names of its own: program and picture_name are NULL, and the *_shown fields hold
   what the viewer shows in their place. */
typedef struct rorezivi_info {
  uint64_t file_length;
  const char* format; /* "new" or "old" */
  int screen_height;  /* 199, 349 or 479 */
  int charset;
  const char* program;
  const char* program_shown;
  const char* picture_name;
  const char* picture_name_shown;
  int colours;
  int32_t commands;
  uint32_t stream_offset;
} rorezivi_info;
/* INVALID for a picture that is not valid. */
rorezivi_status rorezivi_describe(const rorezivi_picture* picture, rorezivi_info* info);

typedef enum rorezivi_background {
  ROREZIVI_BACKGROUND_AS_PAINTED = 0, /* the picture's own background, as the viewer shows it */
  ROREZIVI_BACKGROUND_NONE = 1,       /* left transparent (alpha 0 in RGBA and PNG) */
  ROREZIVI_BACKGROUND_COLOUR = 2      /* in `colour` */
} rorezivi_background;

/* How a picture is painted: the options of `rorezivi-cli render`. All zero is the default,
   the viewer's 640 x 480 client area with its margins. */
typedef struct rorezivi_options {
  int width, height; /* -W, -H: the image's size, the picture area alone; 0: not given */
  int fit_in_box;    /* width x height is a box the picture area is fitted into (a thumbnail) */
  int window_width, window_height; /* --size: the client area without -W/-H; 0: 640 x 480 */
  int aspect_x, aspect_y;          /* --aspect X:Y, 1..32767; 0: 1:1 */
  int line_width;                  /* --line-width, 1..200; 0: 1 */
  int proportional;                /* --propor (always so with width or height) */
  int inverse;                     /* --invers */
  int raster;                      /* --raster */
  int preset;                      /* --preset: F11 after a first paint, over the others */
  int background;                  /* --background: a rorezivi_background */
  uint32_t colour;                 /* with ROREZIVI_BACKGROUND_COLOUR: 0xRRGGBB */
} rorezivi_options;

/* The size in pixels of the image that the options make (NULL options: the default). */
rorezivi_status rorezivi_image_size(const rorezivi_picture* picture,
                                    const rorezivi_options* options, const rorezivi_limits* limits,
                                    int* width, int* height, rorezivi_error* error);

typedef enum rorezivi_pixels {
  ROREZIVI_RGB = 3, /* 3 bytes a pixel: red, green, blue */
  ROREZIVI_RGBA = 4 /* 4 bytes a pixel, alpha last, not premultiplied */
} rorezivi_pixels;

/* Paints the picture into `buffer` as `pixels` (a rorezivi_pixels): rorezivi_image_size()
   rows of `stride` bytes each (at least width x 3 or 4), top row first, `size` bytes in
   all. The choices are ints, not their enums, so that any value a caller passes is one. */
rorezivi_status rorezivi_render(const rorezivi_picture* picture, const rorezivi_options* options,
                                const rorezivi_limits* limits, int pixels, void* buffer,
                                size_t stride, size_t size, rorezivi_error* error);

/* Since 1.1: the image of a picture as the desktop's image loaders and thumbnailer make it,
   for a host that asks for a size (or none: 640 x 480). rorezivi_image_fit() gives the size
   of the image for a request of *width x *height: each side first fitted within the limits'
   largest side keeping its shape, then the picture area of a proportional paint at that size
   (4:3), each side at least 1. It gives 0, leaving them as they are, when either is not
   positive, else 1. rorezivi_render_image() paints the picture at that request as RGB into
   `buffer` (rows of `stride` bytes, `size` bytes in all): the picture area alone, never
   refused for its size, a one-pixel image the mean of a tiny paint. */
#define ROREZIVI_IMAGE_WIDTH 640 /* the size to ask for when the host has none */
#define ROREZIVI_IMAGE_HEIGHT 480
int rorezivi_image_fit(int* width, int* height, const rorezivi_limits* limits);
rorezivi_status rorezivi_render_image(const rorezivi_picture* picture, int width, int height,
                                      const rorezivi_limits* limits, void* buffer, size_t stride,
                                      size_t size, rorezivi_error* error);
/* Since 1.2: the image of rorezivi_render_image() written to `path` as PNG, whole or not at
   all, with the picture's name and program in its metadata: the desktop's thumbnail, the
   same bytes as `rorezivi-cli thumbnail -s SIZE` writes for a request of SIZE x SIZE. */
rorezivi_status rorezivi_write_image(const rorezivi_picture* picture, int width, int height,
                                     const rorezivi_limits* limits, const char* path,
                                     rorezivi_error* error);

typedef enum rorezivi_format {
  ROREZIVI_PNG = 0,
  ROREZIVI_SVG = 1,
  ROREZIVI_PDF = 2
} rorezivi_format;

/* Paints the picture and writes it to `path` in `format` (a rorezivi_format), whole or not
   at all, with the picture's name and program in its metadata, as `rorezivi-cli render -o`
   does. */
rorezivi_status rorezivi_write(const rorezivi_picture* picture, const rorezivi_options* options,
                               const rorezivi_limits* limits, int format, const char* path,
                               rorezivi_error* error);

#ifdef __cplusplus
}
#endif

#endif
