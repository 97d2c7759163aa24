/* Runs a player and watches the X server for its first picture, the same way for every player:
 * the DAMAGE extension reports every change to the screen (the root window and all windows on
 * it), and each changed rectangle is read back until one holds the marker colour the measured
 * clip is filled with (pure green, as a YUV decoder and any scaler leave it: R and B low, G
 * high). Nothing in the player is asked; no player's own marker is used.
 *
 *   first-picture OUT.json -- PLAYER ARGS...
 *
 * Writes {"first_picture_ms", "wall_ms", "cpu_s", "max_rss_kib", "exit_code"}: the time from
 * the fork to the first marker pixel on screen, to the player's exit, the CPU time and peak
 * resident memory of the player and its children (wait4), and its exit code. Built by
 * scripts/measure-performance.sh (libx11-dev, libxdamage-dev). */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Whether the rectangle holds a marker pixel; every fourth pixel of every fourth row is enough
 * for a picture that is green all over. */
static int has_marker(Display* dpy, Window root, int x, int y, int w, int h) {
  XImage* image = XGetImage(dpy, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return 0;
  int found = 0;
  for (int row = 0; row < h && !found; row += 4) {
    for (int col = 0; col < w; col += 4) {
      const unsigned long p = XGetPixel(image, col, row);
      const int r = (int)((p & image->red_mask) >> 16), g = (int)((p & image->green_mask) >> 8),
                b = (int)(p & image->blue_mask);
      if (g > 200 && r < 60 && b < 60) {
        found = 1;
        break;
      }
    }
  }
  XDestroyImage(image);
  return found;
}

static int ignore_errors(Display* dpy, XErrorEvent* e) {
  (void)dpy;
  (void)e;
  return 0; /* a rectangle of a window that has gone: nothing to read */
}

int main(int argc, char** argv) {
  if (argc < 4 || strcmp(argv[2], "--") != 0) {
    fprintf(stderr, "usage: first-picture OUT.json -- PLAYER ARGS...\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "first-picture: no X display\n");
    return 2;
  }
  int damage_event, damage_error;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
    fprintf(stderr, "first-picture: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  const Window root = DefaultRootWindow(dpy);
  Damage damage = XDamageCreate(dpy, root, XDamageReportRawRectangles);
  XSync(dpy, False);

  const double start = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double first = -1;
  int status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  for (;;) {
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (first >= 0) {
      /* Found: stop looking, so the rest of the run costs the server nothing extra. */
      if (wait4(child, &status, 0, &usage) == child) break;
      continue;
    }
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 5);
    while (XPending(dpy) && first < 0) {
      XEvent event;
      XNextEvent(dpy, &event);
      if (event.type != damage_event + XDamageNotify) continue;
      const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&event;
      if (has_marker(dpy, root, d->area.x, d->area.y, d->area.width, d->area.height)) {
        first = now_ms() - start;
        XDamageDestroy(dpy, damage);
        XSync(dpy, True);
      }
    }
  }
  const double wall = now_ms() - start;
  const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
  FILE* out = fopen(argv[1], "w");
  if (!out) {
    fprintf(stderr, "first-picture: cannot write %s: %s\n", argv[1], strerror(errno));
    return 2;
  }
  fprintf(out,
          "{\"first_picture_ms\": %.1f, \"wall_ms\": %.1f, \"cpu_s\": %.3f, \"max_rss_kib\": %ld, "
          "\"exit_code\": %d}\n",
          first, wall, cpu, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  fclose(out);
  XCloseDisplay(dpy);
  return 0;
}
