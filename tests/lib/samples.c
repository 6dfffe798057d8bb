/* A program of another project, in plain C over the installed librorezivi: it checks,
   describes and paints each picture named, and writes what it found for
   tests/scripts/library_c.sh to compare with rorezivi-cli.

     samples OUTDIR FILE...

   For each FILE, one JSON line on standard output: the check's verdict and, for a valid
   picture, its description (the keys of info --json). For a valid picture, for every case of
   the table below, OUTDIR/N.CASE.rgba (the pixels rendered into a buffer of our own) and
   OUTDIR/N.CASE.png (written by the library), N being the file's place among the arguments;
   and OUTDIR/N.svg and OUTDIR/N.pdf of the first case. Standard error gets a line for every
   call that did not do what the interface says; the exit status is then 1. */
#include <rorezivi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* One way to paint, and the options of rorezivi-cli render that ask for the same. */
struct paint_case {
  const char* name;
  const char* cli;
  rorezivi_options options;
};

static const struct paint_case cases[] = {
    {"window", "", {0}},
    {"width", "-W 320", {.width = 320}},
    {"height-raster",
     "-H 250 --raster --background #336699",
     {.height = 250, .raster = 1, .background = ROREZIVI_BACKGROUND_COLOUR, .colour = 0x336699}},
    {"box-clear",
     "-W 200 -H 220 --background none",
     {.width = 200, .height = 220, .background = ROREZIVI_BACKGROUND_NONE}},
    {"view",
     "--size 500x300 --aspect 2:3 --propor --invers --line-width 3",
     {.window_width = 500,
      .window_height = 300,
      .aspect_x = 2,
      .aspect_y = 3,
      .proportional = 1,
      .inverse = 1,
      .line_width = 3}},
    {"preset", "--preset -W 400", {.width = 400, .preset = 1}},
};

static int faults = 0;

static void fault(const char* file, const char* what, const rorezivi_error* e) {
  fprintf(stderr, "%s: %s (status %d: %s)\n", file, what, e ? (int)e->status : -1,
          e ? e->message : "");
  ++faults;
}

/* A string as JSON, or null. */
static void json(const char* s) {
  if (s == NULL) {
    fputs("null", stdout);
    return;
  }
  putchar('"');
  for (; *s; ++s) {
    const unsigned char c = (unsigned char)*s;
    if (c == '"' || c == '\\') printf("\\%c", c);
    else if (c < 0x20) printf("\\u%04x", c);
    else putchar(c);
  }
  putchar('"');
}

static unsigned char* read_all(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* bytes = NULL;
  size_t held = 0, room = 0;
  if (f == NULL) return NULL;
  for (;;) {
    if (held == room) {
      room = room ? room * 2 : 65536;
      bytes = realloc(bytes, room);
    }
    const size_t n = fread(bytes + held, 1, room - held, f);
    held += n;
    if (n == 0) break;
  }
  fclose(f);
  *size = held;
  return bytes;
}

static int write_all(const char* path, const void* bytes, size_t size) {
  FILE* f = fopen(path, "wb");
  if (f == NULL) return 0;
  const int ok = fwrite(bytes, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

/* The verdict of the same bytes opened from memory: the same as the file's. */
static void check_bytes_agree(const char* file, const rorezivi_verdict* by_file) {
  size_t size = 0;
  unsigned char* bytes = read_all(file, &size);
  rorezivi_picture* p = NULL;
  rorezivi_error e;
  rorezivi_verdict v;
  if (bytes == NULL) {
    fault(file, "the test cannot read it", NULL);
    return;
  }
  if (rorezivi_open_bytes(bytes, size, NULL, &p, &e) != ROREZIVI_OK) {
    fault(file, "open_bytes refused what open_file opened", &e);
  } else {
    free(bytes); /* the handle holds its own copy */
    bytes = NULL;
    rorezivi_check(p, &v);
    if (v.valid != by_file->valid || v.offset != by_file->offset ||
        (!v.valid && (strcmp(v.kind, by_file->kind) || strcmp(v.message, by_file->message))))
      fault(file, "open_bytes and open_file give different verdicts", NULL);
  }
  free(bytes);
  rorezivi_close(p);
}

static void paint(const char* outdir, int n, const char* file, const rorezivi_picture* p) {
  char path[4096];
  rorezivi_error e;
  for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
    const rorezivi_options* o = &cases[c].options;
    int w = 0, h = 0;
    if (rorezivi_image_size(p, o, NULL, &w, &h, &e) != ROREZIVI_OK) {
      fault(file, cases[c].name, &e);
      continue;
    }
    /* A stride with room to spare: the rows go where the stride puts them. */
    const size_t stride = (size_t)w * 4 + 12;
    unsigned char* buffer = malloc(stride * (size_t)h);
    unsigned char* rgba = malloc((size_t)w * 4 * (size_t)h);
    if (rorezivi_render(p, o, NULL, ROREZIVI_RGBA, buffer, stride, stride * (size_t)h, &e) !=
        ROREZIVI_OK)
      fault(file, cases[c].name, &e);
    for (int y = 0; y < h; ++y)
      memcpy(rgba + (size_t)y * w * 4, buffer + y * stride, (size_t)w * 4);
    snprintf(path, sizeof path, "%s/%d.%s.rgba", outdir, n, cases[c].name);
    if (!write_all(path, rgba, (size_t)w * 4 * (size_t)h)) fault(path, "cannot write", NULL);
    /* RGB is the same pixels without their alpha. */
    unsigned char* rgb = malloc((size_t)w * 3 * (size_t)h);
    if (rorezivi_render(p, o, NULL, ROREZIVI_RGB, rgb, (size_t)w * 3, (size_t)w * 3 * (size_t)h,
                        &e) != ROREZIVI_OK)
      fault(file, cases[c].name, &e);
    for (size_t i = 0; i < (size_t)w * h; ++i)
      if (memcmp(rgb + i * 3, rgba + i * 4, 3) != 0) {
        fault(file, "RGB and RGBA pixels differ", NULL);
        break;
      }
    snprintf(path, sizeof path, "%s/%d.%s.png", outdir, n, cases[c].name);
    if (rorezivi_write(p, o, NULL, ROREZIVI_PNG, path, &e) != ROREZIVI_OK) fault(path, "write", &e);
    if (c == 0) {
      snprintf(path, sizeof path, "%s/%d.svg", outdir, n);
      if (rorezivi_write(p, o, NULL, ROREZIVI_SVG, path, &e) != ROREZIVI_OK)
        fault(path, "write", &e);
      snprintf(path, sizeof path, "%s/%d.pdf", outdir, n);
      if (rorezivi_write(p, o, NULL, ROREZIVI_PDF, path, &e) != ROREZIVI_OK)
        fault(path, "write", &e);
    }
    free(rgb);
    free(rgba);
    free(buffer);
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: samples OUTDIR FILE...\n");
    return 2;
  }
  if (strcmp(argv[1], "--cases") == 0) {
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c)
      printf("%s\t%s\n", cases[c].name, cases[c].cli);
    return 0;
  }
  printf("{\"version\": \"%s\", \"major\": %d}\n", rorezivi_version(), rorezivi_version_major());
  for (int i = 2; i < argc; ++i) {
    const char* file = argv[i];
    rorezivi_picture* p = NULL;
    rorezivi_error e;
    rorezivi_verdict v;
    rorezivi_info info;
    if (rorezivi_open_file(file, NULL, &p, &e) != ROREZIVI_OK) {
      printf("{\"file\": ");
      json(file);
      printf(", \"status\": %d, \"message\": ", (int)e.status);
      json(e.message);
      printf("}\n");
      if (p != NULL) fault(file, "a handle from a refused open", &e);
      continue;
    }
    rorezivi_check(p, &v);
    check_bytes_agree(file, &v);
    printf("{\"file\": ");
    json(file);
    printf(", \"valid\": %s, \"error\": ", v.valid ? "true" : "false");
    if (v.valid) {
      printf("null");
    } else {
      printf("{\"kind\": ");
      json(v.kind);
      printf(", \"offset\": %u, \"message\": ", v.offset);
      json(v.message);
      printf("}");
    }
    if (rorezivi_describe(p, &info) == ROREZIVI_OK) {
      printf(", \"file_length\": %llu, \"format\": ", (unsigned long long)info.file_length);
      json(info.format);
      printf(", \"screen_height\": %d, \"charset\": %d, \"program\": ", info.screen_height,
             info.charset);
      json(info.program);
      printf(", \"program_shown\": ");
      json(info.program_shown);
      printf(", \"picture_name\": ");
      json(info.picture_name);
      printf(", \"picture_name_shown\": ");
      json(info.picture_name_shown);
      printf(", \"colours\": %d, \"commands\": %ld, \"stream_offset\": %lu", info.colours,
             (long)info.commands, (unsigned long)info.stream_offset);
    } else if (v.valid) {
      fault(file, "a valid picture not described", NULL);
    }
    printf("}\n");
    if (v.valid) {
      paint(argv[1], i - 1, file, p);
    } else {
      int w, h;
      unsigned char pixel[4];
      if (rorezivi_image_size(p, NULL, NULL, &w, &h, &e) != ROREZIVI_INVALID ||
          rorezivi_render(p, NULL, NULL, ROREZIVI_RGBA, pixel, 4, 4, &e) != ROREZIVI_INVALID ||
          strcmp(e.message, v.message) != 0)
        fault(file, "an invalid picture is not refused with its fault", &e);
    }
    rorezivi_close(p);
  }
  fflush(stdout);
  return faults ? 1 : 0;
}
