/* The refusals of the installed librorezivi, and its calls from several threads at once, in
   plain C as another project would make them. Run by tests/scripts/library_c.sh:

     refusals PICTURE

   PICTURE is examples/vga_showcase.zo (11096 bytes, 2658 commands). One line per case that
   did not give the status it should; the exit status is 1 then. */
#include <pthread.h>
#include <rorezivi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Calls the library with arguments and files it must refuse, beside near neighbours it must
   accept, and compares each status and message with a table. Each case is a small function that
   gets an error to fill and returns a status; main opens the shared picture first, runs the table,
   then tries a second table of bad options through the size calculation alone. The cases share
   that picture and one pixel buffer, so they run one after another; only the thread case paints
   concurrently, into buffers of its own. */
static const char* picture_path;
static rorezivi_picture* picture; /* PICTURE, opened without limits */

/* Room for a 640 x 480 image at four bytes a pixel. Some cases also pass its first bytes as a
   picture's data, so what those bytes hold depends on the cases run before. */
static unsigned char pixels[640 * 480 * 4];

static rorezivi_status open_missing(rorezivi_error* e) {
  /* Starts as a pointer that is not null, so the case can tell that a failed open sets the handle
     to NULL. A handle left as it was turns the result into ROREZIVI_OK, which the table does not
     expect. */
  rorezivi_picture* p = (rorezivi_picture*)1;
  const rorezivi_status s = rorezivi_open_file("/nonexistent/picture.zo", NULL, &p, e);
  return p == NULL ? s : ROREZIVI_OK;
}
static rorezivi_status open_file_bytes_limit(rorezivi_error* e) {
  const rorezivi_limits l = {.bytes = 100};
  rorezivi_picture* p = NULL;
  const rorezivi_status s = rorezivi_open_file(picture_path, &l, &p, e);
  /* After the expected refusal p is NULL, so this also asks that closing no handle does no harm. */
  rorezivi_close(p);
  return p == NULL ? s : ROREZIVI_OK;
}
static rorezivi_status open_bytes_limit(rorezivi_error* e) {
  const rorezivi_limits l = {.bytes = 100};
  rorezivi_picture* p = NULL;
  /* One byte past the limit of 100, so the length alone is enough for the refusal; the table looks
     for both numbers in the message. */
  return rorezivi_open_bytes(pixels, 101, &l, &p, e);
}
static rorezivi_status open_commands_limit(rorezivi_error* e) {
  const rorezivi_limits l = {.commands = 10};
  rorezivi_picture* p = NULL;
  const rorezivi_status s = rorezivi_open_file(picture_path, &l, &p, e);
  rorezivi_close(p);
  return s;
}
static rorezivi_status open_no_bytes(rorezivi_error* e) {
  rorezivi_picture* p = NULL;
  /* A null pointer is refused here because the length is 5; open_empty passes the same pointer
     with length 0 and expects the open to succeed. */
  return rorezivi_open_bytes(NULL, 5, NULL, &p, e);
}
static rorezivi_status open_empty(rorezivi_error* e) {
  /* No bytes at all are a picture that fails its check, not a refused open. */
  rorezivi_picture* p = NULL;
  rorezivi_verdict v;
  rorezivi_status s = rorezivi_open_bytes(NULL, 0, NULL, &p, e);
  if (s == ROREZIVI_OK) {
    rorezivi_check(p, &v);
    /* The check fills a verdict but no error, so an invalid picture is also rendered, to get the
       status and message that the table compares. The stride of 1920 is 640 pixels of three bytes. */
    s = v.valid ? ROREZIVI_OK
                : rorezivi_render(p, NULL, NULL, ROREZIVI_RGB, pixels, 1920, sizeof pixels, e);
  }
  rorezivi_close(p);
  return s;
}
static rorezivi_status side_limit(rorezivi_error* e) {
  const rorezivi_limits l = {.side = 100};
  const rorezivi_options o = {.width = 101};
  /* The stride of 303 is exactly 101 * 3 and the buffer is ample, which leaves the side of 101 as
     the only thing to refuse. */
  return rorezivi_render(picture, &o, &l, ROREZIVI_RGB, pixels, 303, sizeof pixels, e);
}
static rorezivi_status side_limit_met(rorezivi_error* e) {
  /* The limit itself is allowed: with side_limit this fixes the boundary between 100 and 101. */
  const rorezivi_limits l = {.side = 100};
  const rorezivi_options o = {.width = 100};
  return rorezivi_render(picture, &o, &l, ROREZIVI_RGB, pixels, 300, sizeof pixels, e);
}
static rorezivi_status stride_short(rorezivi_error* e) {
  const rorezivi_options o = {.width = 100};
  /* A row of 100 RGBA pixels needs 400 bytes, so 399 is one short. */
  return rorezivi_render(picture, &o, NULL, ROREZIVI_RGBA, pixels, 399, sizeof pixels, e);
}
static rorezivi_status buffer_short(rorezivi_error* e) {
  const rorezivi_options o = {.width = 100}; /* 100 x 75 */
  /* The image needs 300 * 75 = 22500 bytes and the call admits to 22499. The real buffer is
     larger, so a library that missed the refusal would still write within it. */
  return rorezivi_render(picture, &o, NULL, ROREZIVI_RGB, pixels, 300, 300 * 75 - 1, e);
}
static rorezivi_status buffer_exact(rorezivi_error* e) {
  const rorezivi_options o = {.width = 100};
  /* The 22500 bytes that the rows fill must be enough; with buffer_short this pins the size check
     to the byte. */
  return rorezivi_render(picture, &o, NULL, ROREZIVI_RGB, pixels, 300, 300 * 75, e);
}
static rorezivi_status no_pixel_format(rorezivi_error* e) {
  return rorezivi_render(picture, NULL, NULL, 2, pixels, 1920, sizeof pixels, e);
}
static rorezivi_status no_picture(rorezivi_error* e) {
  int w, h;
  return rorezivi_image_size(NULL, NULL, NULL, &w, &h, e);
}
static rorezivi_status unwritable(rorezivi_error* e) {
  return rorezivi_write(picture, NULL, NULL, ROREZIVI_PNG, "/nonexistent/folder/x.png", e);
}
static rorezivi_status no_such_format(rorezivi_error* e) {
  return rorezivi_write(picture, NULL, NULL, 3, "x.png", e);
}

/* Several threads paint pictures of different sizes at once, each again and again: every
   image must be the one painted alone. */
enum { kThreads = 6, kRounds = 4 };
/* Filled by threads before the first thread starts and only read until the last is joined, so it
   needs no lock. */
static unsigned char* alone[kThreads];

/* Bytes of thread t's RGB image, (80 + 40t) wide and (60 + 30t) high, which keeps 4:3 at every t:
   80 x 60 and 14400 bytes for t = 0, 280 x 210 and 176400 for t = 5. */
static size_t thread_size(int t) { return (size_t)(80 + 40 * t) * 3 * (size_t)(60 + 30 * t); }

static rorezivi_status render_thread(int t, unsigned char* into, rorezivi_error* e) {
  /* Only the width is asked for, so the height has to follow as 60 + 30t for the buffer to be just
     large enough. Odd threads paint inverted, so options leaking from one paint into another would
     show in the pixels as well as in the size. */
  const rorezivi_options o = {.width = 80 + 40 * t, .inverse = t % 2};
  return rorezivi_render(picture, &o, NULL, ROREZIVI_RGB, into, (size_t)(80 + 40 * t) * 3,
                         thread_size(t), e);
}

static void* thread_main(void* arg) {
  /* The thread's number travels in the pointer itself, so there is no argument to keep alive. The
     result is NULL when every round matched and non-null otherwise. */
  const int t = (int)(size_t)arg;
  unsigned char* mine = malloc(thread_size(t));
  rorezivi_error e;
  /* Each thread opens a handle of its own as well: opens and paints interleave. */
  rorezivi_picture* own = NULL;
  for (int r = 0; r < kRounds; ++r) {
    if (rorezivi_open_file(picture_path, NULL, &own, &e) != ROREZIVI_OK) return (void*)1;
    rorezivi_close(own);
    /* The paint goes through the one handle shared by the threads, not through the one just
       closed. The result is compared byte for byte with the image painted before any thread ran. */
    if (render_thread(t, mine, &e) != ROREZIVI_OK || memcmp(mine, alone[t], thread_size(t)) != 0) {
      free(mine);
      return (void*)1;
    }
  }
  free(mine);
  return NULL;
}

static rorezivi_status threads(rorezivi_error* e) {
  pthread_t ids[kThreads];
  rorezivi_status s = ROREZIVI_OK;
  for (int t = 0; t < kThreads; ++t) {
    alone[t] = malloc(thread_size(t));
    /* The reference images are painted one at a time and all finished before the loop that starts
       the threads, since a thread compares against its own entry at once. */
    if (render_thread(t, alone[t], e) != ROREZIVI_OK) return e->status;
  }
  for (int t = 0; t < kThreads; ++t) pthread_create(&ids[t], NULL, thread_main, (void*)(size_t)t);
  /* Every thread is joined, even after one has failed, because the loop below frees the images
     they read. */
  for (int t = 0; t < kThreads; ++t) {
    void* r = NULL;
    pthread_join(ids[t], &r);
    if (r != NULL) s = ROREZIVI_BAD_ARGUMENT; /* stands for "some image differed" */
  }
  for (int t = 0; t < kThreads; ++t) free(alone[t]);
  return s;
}

static rorezivi_status loaders_limits(rorezivi_error* e) {
  const rorezivi_limits l = rorezivi_image_limits();
  (void)e;
  /* The first limit is 16 * 1048576 = 16777216 bytes. Changing a loader default in the library
     means changing it here too. */
  return l.bytes == 16u << 20 && l.commands == 500000 && l.side == 2048 && l.paint_ms == 2000
             ? ROREZIVI_OK
             : ROREZIVI_BAD_ARGUMENT;
}

/* The magic: the height word and character set, at the start or after a zero word. */
static rorezivi_status magic(rorezivi_error* e) {
  /* The height is stored low byte first: DF 01 is 0x01DF, or 479, and the byte after it is the
     character set. Neighbouring rows mark the edges: 199 is refused with character set 4, and 200
     with character set 0. */
  static const struct {
    unsigned char bytes[6];
    size_t size;
    int zo;
  } starts[] = {
      {{0xDF, 0x01, 0x00, 0x10, 0x7D}, 5, 1}, /* 479, charset 0 */
      {{0x00, 0x00, 0x5D, 0x01, 0x03}, 5, 1}, /* a zero word, then 349, charset 3 */
      {{0xC7, 0x00, 0x04, 0x00, 0x00}, 5, 0}, /* 199 with charset 4 */
      {{0xC8, 0x00, 0x00, 0x00, 0x00}, 5, 0}, /* 200 */
      {{0xDF, 0x01}, 2, 0},                   /* cut before the charset */
      {{'G', 'I', 'F', '8', '9', 'a'}, 6, 0},
  };
  (void)e;
  for (size_t i = 0; i < sizeof starts / sizeof starts[0]; ++i)
    if (rorezivi_is_zo(starts[i].bytes, starts[i].size) != starts[i].zo) return ROREZIVI_INVALID;
  /* A null pointer must answer "not a picture" even with a length that claims five bytes. */
  return rorezivi_is_zo(NULL, 5) == 0 ? ROREZIVI_OK : ROREZIVI_INVALID;
}

/* The loaders' image size: each side fitted within the largest side, then the 4:3 picture
   area, each side at least 1; a side that is not positive is no request. */
static rorezivi_status image_fit(rorezivi_error* e) {
  static const struct {
    /* The size asked for, the largest side, the expected return value and the size expected
       afterwards. For 300 x 100 the height decides: 100 * 4 / 3 gives 133. For 4000 x 4000 both
       sides are first cut to 2048, and the height becomes 2048 * 3 / 4 = 1536. For 1 x 5 the
       height would round to 0 and is raised to 1. */
    int w, h, side, fits, want_w, want_h;
  } sizes[] = {
      {640, 480, 0, 1, 640, 480},
      {256, 256, 0, 1, 256, 192},
      {100, 300, 0, 1, 100, 75},
      {300, 100, 0, 1, 133, 100},
      {4000, 4000, 2048, 1, 2048, 1536},
      {1, 1, 0, 1, 1, 1},
      {1, 5, 0, 1, 1, 1},
      {5, 1, 0, 1, 1, 1},
      {0, 100, 0, 0, 0, 100},
      {100, -1, 0, 0, 100, -1},
  };
  (void)e;
  for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
    const rorezivi_limits l = {.side = sizes[i].side};
    int w = sizes[i].w, h = sizes[i].h;
    /* The sizes are compared for refused requests too: the function changes w and h in place, and
       must leave them alone when it returns 0. */
    if (rorezivi_image_fit(&w, &h, &l) != sizes[i].fits || w != sizes[i].want_w ||
        h != sizes[i].want_h)
      return ROREZIVI_BAD_ARGUMENT;
  }
  return ROREZIVI_OK;
}
/* The loaders' image is the picture fitted into the box, as rorezivi_render paints it. */
static rorezivi_status image_is_box_fit(rorezivi_error* e) {
  /* A 200 x 200 box holds a 200 x 150 image, so this is exactly the bytes needed and the whole
     array can be compared. */
  static unsigned char fitted[200 * 150 * 3];
  const rorezivi_options o = {.width = 200, .height = 200, .fit_in_box = 1};
  rorezivi_status s = rorezivi_render_image(picture, 200, 200, NULL, fitted, 600, sizeof fitted, e);
  if (s == ROREZIVI_OK)
    s = rorezivi_render(picture, &o, NULL, ROREZIVI_RGB, pixels, 600, 600 * 150, e);
  /* Both calls succeeded but painted differently; ROREZIVI_INVALID only serves to miss the
     expected ROREZIVI_OK. */
  if (s == ROREZIVI_OK && memcmp(fitted, pixels, sizeof fitted) != 0) s = ROREZIVI_INVALID;
  return s;
}
static rorezivi_status image_one_pixel(rorezivi_error* e) {
  return rorezivi_render_image(picture, 1, 1, NULL, pixels, 3, 3, e);
}
static rorezivi_status image_buffer_short(rorezivi_error* e) {
  /* 256 x 256 is fitted to 256 x 192, so the need is 768 * 192 = 147456 bytes and one fewer is
     offered. The table expects the fitted size in the message, not the size asked for. */
  return rorezivi_render_image(picture, 256, 256, NULL, pixels, 768, 768 * 192 - 1, e);
}
static rorezivi_status image_no_size(rorezivi_error* e) {
  return rorezivi_render_image(picture, 0, 480, NULL, pixels, 1920, sizeof pixels, e);
}
static rorezivi_status image_of_invalid(rorezivi_error* e) {
  rorezivi_picture* p = NULL;
  /* Opening damaged bytes is expected to succeed; the refusal comes from the render. Were the open
     to refuse them, its own status would be returned instead. */
  rorezivi_status s = rorezivi_open_bytes(pixels, 10, NULL, &p, e);
  if (s == ROREZIVI_OK) s = rorezivi_render_image(p, 64, 48, NULL, pixels, 192, sizeof pixels, e);
  rorezivi_close(p);
  return s;
}

/* The thumbnail file: refused as the image is, and an output it cannot write named. */
static rorezivi_status thumbnail_unwritable(rorezivi_error* e) {
  return rorezivi_write_image(picture, 128, 128, NULL, "/nonexistent/folder/t.png", e);
}
static rorezivi_status thumbnail_no_size(rorezivi_error* e) {
  /* The path cannot be written either, so the expected ROREZIVI_BAD_ARGUMENT shows that the size
     is judged before the output is touched. */
  return rorezivi_write_image(picture, 128, 0, NULL, "/nonexistent/folder/unwritten.png", e);
}
static rorezivi_status thumbnail_no_name(rorezivi_error* e) {
  return rorezivi_write_image(picture, 128, 128, NULL, NULL, e);
}
static rorezivi_status thumbnail_of_invalid(rorezivi_error* e) {
  rorezivi_picture* p = NULL;
  rorezivi_status s = rorezivi_open_bytes(pixels, 10, NULL, &p, e);
  if (s == ROREZIVI_OK)
    s = rorezivi_write_image(p, 128, 128, NULL, "/nonexistent/folder/unwritten.png", e);
  rorezivi_close(p);
  return s;
}

struct refusal {
  const char* what;
  rorezivi_status (*call)(rorezivi_error*);
  rorezivi_status status;
  const char* words; /* in the message; NULL: any */
};

/* Cases that judge a result themselves, such as magic or threads, expect ROREZIVI_OK and return
   any other status to report a mismatch. To add a case, write its function and give it a row; the
   loop in main takes its count from the array. */
static const struct refusal cases[] = {
    {"a file that is not there", open_missing, ROREZIVI_UNREADABLE, "No such file"},
    {"a file past the bytes limit", open_file_bytes_limit, ROREZIVI_BEYOND_LIMITS,
     "longer than 100 bytes"},
    {"bytes past the bytes limit", open_bytes_limit, ROREZIVI_BEYOND_LIMITS,
     "longer than 100 bytes (101)"},
    {"a picture past the commands limit", open_commands_limit, ROREZIVI_BEYOND_LIMITS,
     "more than 10 commands (2658)"},
    {"no bytes behind a length", open_no_bytes, ROREZIVI_BAD_ARGUMENT, NULL},
    {"no bytes at all", open_empty, ROREZIVI_INVALID, "not a valid ZO picture"},
    {"an image past the largest side", side_limit, ROREZIVI_BEYOND_LIMITS, "largest side, 100"},
    {"an image of the largest side", side_limit_met, ROREZIVI_OK, NULL},
    {"a stride short of a row", stride_short, ROREZIVI_BAD_ARGUMENT, "100 x 75"},
    {"a buffer a byte short", buffer_short, ROREZIVI_BAD_ARGUMENT, NULL},
    {"a buffer just large enough", buffer_exact, ROREZIVI_OK, NULL},
    {"no such pixel format", no_pixel_format, ROREZIVI_BAD_ARGUMENT, NULL},
    {"no picture", no_picture, ROREZIVI_BAD_ARGUMENT, NULL},
    {"an output in no folder", unwritable, ROREZIVI_UNWRITABLE, "/nonexistent/folder/x.png"},
    {"no such output format", no_such_format, ROREZIVI_BAD_ARGUMENT, NULL},
    {"the loaders' limits", loaders_limits, ROREZIVI_OK, NULL},
    {"the file type's magic", magic, ROREZIVI_OK, NULL},
    {"the loaders' image sizes", image_fit, ROREZIVI_OK, NULL},
    {"the loaders' image, fitted into a box", image_is_box_fit, ROREZIVI_OK, NULL},
    {"the loaders' image of one pixel", image_one_pixel, ROREZIVI_OK, NULL},
    {"the loaders' image in a buffer a byte short", image_buffer_short, ROREZIVI_BAD_ARGUMENT,
     "256 x 192"},
    {"the loaders' image of no size", image_no_size, ROREZIVI_BAD_ARGUMENT, "0 x 480"},
    {"the loaders' image of a damaged file", image_of_invalid, ROREZIVI_INVALID,
     "not a valid ZO picture"},
    {"a thumbnail in no folder", thumbnail_unwritable, ROREZIVI_UNWRITABLE,
     "/nonexistent/folder/t.png"},
    {"a thumbnail of no size", thumbnail_no_size, ROREZIVI_BAD_ARGUMENT, "128 x 0"},
    {"a thumbnail without a name", thumbnail_no_name, ROREZIVI_BAD_ARGUMENT, NULL},
    {"a thumbnail of a damaged file", thumbnail_of_invalid, ROREZIVI_INVALID,
     "not a valid ZO picture"},
    {"six threads at once", threads, ROREZIVI_OK, NULL},
};

/* Options the library refuses as it works out the image's size, before any paint. */
static const struct {
  const char* what;
  /* Fields left out are zero, which stands for not given: half an aspect is aspect_x set with
     aspect_y still 0. */
  rorezivi_options options;
  const char* words; /* in the message; NULL: any */
} bad_options[] = {
    {"a line width past 200", {.line_width = 201}, "1..200"},
    {"an image width past 8192", {.width = 8193}, NULL},
    {"a height that follows past 8192", {.width = 8192, .aspect_x = 3, .aspect_y = 1}, "height"},
    {"a window's size with an image's",
     {.width = 100, .window_width = 200, .window_height = 100},
     NULL},
    {"half an aspect", {.aspect_x = 2}, NULL},
    {"no such background", {.background = 7}, NULL},
    {"a box without a height", {.width = 100, .fit_in_box = 1}, NULL},
};

/* Whether a case gave the status it should, with its words in a message (every refusal has
   one); prints the case's line when not. */
static int as_it_should(const char* what, rorezivi_status s, rorezivi_status want,
                        const char* words, const rorezivi_error* e) {
  const int said = words == NULL || strstr(e->message, words) != NULL;
  /* A refusal must carry a message even where the table asks for no particular words. */
  if (s == want && said && (s == ROREZIVI_OK || e->message[0] != '\0')) return 1;
  printf("%s: status %d, not %d; message '%s'\n", what, (int)s, (int)want, e->message);
  return 0;
}

int main(int argc, char** argv) {
  rorezivi_error e;
  int failed = 0;
  if (argc != 2) {
    fprintf(stderr, "usage: refusals PICTURE\n");
    return 2;
  }
  picture_path = argv[1];
  /* Must come before the tables, as most cases use this handle. A failure here exits with 2,
     keeping a wrong set-up apart from a failed case, which exits with 1. */
  if (rorezivi_open_file(picture_path, NULL, &picture, &e) != ROREZIVI_OK) {
    fprintf(stderr, "%s: %s\n", picture_path, e.message);
    return 2;
  }
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    /* Cleared for each case, so a message left by the one before cannot supply the words looked
       for. */
    memset(&e, 0, sizeof e);
    const rorezivi_status s = cases[i].call(&e);
    if (!as_it_should(cases[i].what, s, cases[i].status, cases[i].words, &e)) failed = 1;
  }
  for (size_t i = 0; i < sizeof bad_options / sizeof bad_options[0]; ++i) {
    int w, h;
    memset(&e, 0, sizeof e);
    /* Asks only for the size, so nothing is painted. Every row of this table must give
       ROREZIVI_BAD_ARGUMENT, which is why it has no status column. */
    const rorezivi_status s =
        rorezivi_image_size(picture, &bad_options[i].options, NULL, &w, &h, &e);
    if (!as_it_should(bad_options[i].what, s, ROREZIVI_BAD_ARGUMENT, bad_options[i].words, &e))
      failed = 1;
  }
  rorezivi_close(picture);
  return failed;
}
