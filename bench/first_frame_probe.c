/* Preloaded into the window program by window_startup.sh: notes the moments
 * the first frame and the first full-size frame reach the X server (an image
 * or copy the xcb backing store sends; full size: the window's image is at
 * least GH_FULL_SIZE, "WIDTHxHEIGHT"), measured from GH_START_US
 * (microseconds of the realtime clock, taken just before the program was
 * started), and writes them in milliseconds, "FIRST FULL CPU", to the file
 * named by GH_FIRST_FRAME once the full-size frame has come; CPU is the
 * processor time (user and system) the program had used by then, which
 * other work on a busy machine does not stretch. Every call is passed on
 * unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
  unsigned int sequence;
} xcb_void_cookie_t;

static double since_start_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* start = getenv("GH_START_US");
  if (start == NULL) return -1;
  return ((double)now.tv_sec * 1e6 + (double)now.tv_nsec / 1e3 - strtod(start, NULL)) / 1e3;
}

/* A frame of `width` x `height` pixels (0 x 0: size unknown) was sent. */
static void frame(unsigned width, unsigned height) {
  static int done = 0;
  static double first = -1;
  if (done) return;
  const double ms = since_start_ms();
  if (first < 0) first = ms;
  unsigned full_width = 0, full_height = 0;
  const char* full = getenv("GH_FULL_SIZE");
  if (full == NULL || sscanf(full, "%ux%u", &full_width, &full_height) != 2) return;
  if (width < full_width || height < full_height) return;
  done = 1;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  const char* path = getenv("GH_FIRST_FRAME");
  if (path == NULL) return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%.1f %.1f %.1f\n", first, ms, cpu);
  fclose(f);
}

/* The libraries come with the platform plugin, which is opened with local
 * symbols, so the real functions are looked up in the library itself. */
static void* real(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  void* fn = handle != NULL ? dlsym(handle, name) : NULL;
  if (fn == NULL) {
    fprintf(stderr, "first_frame_probe: %s not found in %s\n", name, library);
    abort();
  }
  return fn;
}
#define NEXT(library, name) ((name##_fn)real(library, #name))

typedef xcb_void_cookie_t (*xcb_shm_put_image_fn)(xcb_connection_t*, uint32_t, uint32_t, uint16_t, uint16_t,
                                                  uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t,
                                                  uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                                    uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
                                    uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth,
                                    uint8_t format, uint8_t send_event, uint32_t shmseg, uint32_t offset) {
  xcb_void_cookie_t r = NEXT("libxcb-shm.so.0", xcb_shm_put_image)(c, drawable, gc, total_width, total_height, src_x, src_y,
                                                src_width, src_height, dst_x, dst_y, depth, format,
                                                send_event, shmseg, offset);
  frame(total_width, total_height);
  return r;
}

typedef xcb_void_cookie_t (*xcb_put_image_fn)(xcb_connection_t*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t,
                                              int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data) {
  xcb_void_cookie_t r = NEXT("libxcb.so.1", xcb_put_image)(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad,
                                            depth, data_len, data);
  frame(width, height);
  return r;
}

typedef xcb_void_cookie_t (*xcb_copy_area_fn)(xcb_connection_t*, uint32_t, uint32_t, uint32_t, int16_t, int16_t,
                                              int16_t, int16_t, uint16_t, uint16_t);
xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, uint32_t src, uint32_t dst, uint32_t gc, int16_t src_x,
                                int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width, uint16_t height) {
  xcb_void_cookie_t r = NEXT("libxcb.so.1", xcb_copy_area)(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
  frame(0, 0);
  return r;
}
