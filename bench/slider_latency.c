/* The exploration slider's update as the user meets it, timed from outside the program on a real
 * X server (Xvfb does): a key press on the slider sent with XTest, and the window's drawing
 * requests watched with the RECORD extension, from the key's arrival as a device event to the
 * last drawing request before the window goes quiet (the repaint of every view included).
 *
 * It drives a window that is already showing (the main window, mapped first): it opens
 * パラメータ探索… through the menu bar (a click on the first menu, two menus to the right, the
 * last item), gives the new window the keyboard focus (its first slider, ND, takes it), answers
 * with Return a message box that stays up (the question for a step below 1 K), moves the slider
 * twice untimed, then times --moves key presses, alternating Right and Left so that the sweep
 * runs between the same two densities.
 *
 * Times are the moments this program reads each recorded element: the server hands the key's
 * event and the drawing requests to it through the same stream, at the end of each of its
 * dispatch rounds, so both ends of an interval are late by about the same.
 *
 * Drawing requests: the core requests CopyArea to PutImage (62-72) and every request of MIT-SHM
 * (Qt's xcb backing store puts its image with ShmPutImage when the server offers shared memory,
 * with PutImage otherwise).
 *
 * Prints one line per timed move and a last line "median_ms MIN MEDIAN MAX".
 *
 * Usage: slider_latency [--show-requests] [--moves N] [--quiet-ms MS] [--timeout-ms MS]
 *        (DISPLAY names the server; --show-requests writes each drawing request to stderr)
 * Build: cc -O2 -o slider_latency bench/slider_latency.c -lXtst -lX11
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* control;  /* finds windows, sends the input */
static Display* recorded; /* receives the recorded elements */
static int shmOpcode = -1;

/* What the record stream has shown since it was last reset. */
static double lastKeyAt = -1;     /* the latest key press */
static double lastDrawingAt = -1; /* the latest drawing request */
static long drawings = 0;
static int showRequests = 0; /* --show-requests: each drawing request to stderr */

static double nowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void die(const char* what) {
  fprintf(stderr, "slider_latency: %s\n", what);
  exit(1);
}

static void recordedElement(XPointer unused, XRecordInterceptData* data) {
  (void)unused;
  const double at = nowMs();
  if (data->data_len > 0 && data->data) {
    const unsigned char* bytes = data->data;
    if (data->category == XRecordFromServer && bytes[0] == KeyPress) {
      lastKeyAt = at;
    } else if (data->category == XRecordFromClient) {
      const int major = bytes[0];
      if ((major >= X_CopyArea && major <= X_PutImage) || major == shmOpcode) {
        lastDrawingAt = at;
        ++drawings;
        if (showRequests) {
          /* ShmPutImage: the area put (src_width, src_height at dst_x, dst_y). */
          const unsigned short* words = (const unsigned short*)(bytes + 12);
          if (major == shmOpcode && bytes[1] == 3 && data->data_len * 4 >= 40) {
            fprintf(stderr, "  %.2f ShmPutImage %ux%u at %u,%u\n", at, words[4], words[5], words[6], words[7]);
          } else {
            fprintf(stderr, "  %.2f request %d.%d\n", at, major, bytes[1]);
          }
        }
      }
    }
  }
  XRecordFreeData(data);
}

/* Top-level windows mapped since the last call, in the order they were mapped. */
#define MAX_MAPPED 64
static Window mapped[MAX_MAPPED];
static int mappedCount = 0;

static void readControlEvents(void) {
  while (XPending(control)) {
    XEvent event;
    XNextEvent(control, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect && mappedCount < MAX_MAPPED) {
      mapped[mappedCount++] = event.xmap.window;
    } else if (event.type == UnmapNotify) {
      for (int i = 0; i < mappedCount; ++i) {
        if (mapped[i] == event.xunmap.window) mapped[i] = None;
      }
    }
  }
}

/* Reads both connections for up to ms milliseconds. */
static void pump(double ms) {
  const double until = nowMs() + ms;
  for (;;) {
    XRecordProcessReplies(recorded);
    readControlEvents();
    const double left = until - nowMs();
    if (left <= 0) return;
    struct pollfd fds[2] = {{ConnectionNumber(recorded), POLLIN, 0}, {ConnectionNumber(control), POLLIN, 0}};
    poll(fds, 2, left < 1 ? 1 : (int)left);
  }
}

/* Reads until no drawing request came for quietMs (or timeoutMs passed); true when one came. */
static int waitUntilQuiet(double quietMs, double timeoutMs) {
  const double start = nowMs();
  const long before = drawings;
  for (;;) {
    pump(5);
    const double now = nowMs();
    const double since = drawings > before ? lastDrawingAt : start;
    if (now - since >= quietMs && drawings > before) return 1;
    if (now - start >= timeoutMs) return drawings > before;
  }
}

static void key(KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(control, symbol);
  XTestFakeKeyEvent(control, code, True, CurrentTime);
  XTestFakeKeyEvent(control, code, False, CurrentTime);
  XFlush(control);
}

static void clickAt(int x, int y) {
  XTestFakeMotionEvent(control, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(control, 1, True, CurrentTime);
  XTestFakeButtonEvent(control, 1, False, CurrentTime);
  XFlush(control);
}

static int isViewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(control, window, &attributes) && attributes.map_state == IsViewable &&
         !attributes.override_redirect;
}

/* The first window mapped since `from` that is still up, or None. */
static Window mappedSince(int from) {
  for (int i = from; i < mappedCount; ++i) {
    if (mapped[i] != None && isViewable(mapped[i])) return mapped[i];
  }
  return None;
}

/* A viewable top-level window that belongs to another (a dialog), other than `exclude`, or None. */
static Window dialogUp(Window exclude) {
  Window unusedRoot, unusedParent, *children = NULL, found = None;
  unsigned int count = 0;
  if (!XQueryTree(control, DefaultRootWindow(control), &unusedRoot, &unusedParent, &children, &count)) return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    Window owner = None;
    if (children[i] != exclude && isViewable(children[i]) && XGetTransientForHint(control, children[i], &owner)) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

/* A message box stays up; a progress dialog goes by itself once its sweep has ended. A dialog
 * (other than `exclude`) still up after the window has been quiet for a while is answered with
 * Return. */
static void answerMessageBoxes(Window exclude, double quietMs) {
  for (int round = 0; round < 10; ++round) {
    waitUntilQuiet(quietMs, 3 * quietMs);
    pump(quietMs);
    const Window box = dialogUp(exclude);
    if (box == None) return;
    XSetInputFocus(control, box, RevertToParent, CurrentTime);
    key(XK_Return);
    pump(quietMs);
  }
}

static int compareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  int moves = 9;
  double quietMs = 400, timeoutMs = 20000;
  for (int i = 1; i < argc && strcmp(argv[i], "--show-requests") == 0; ++i) {
    showRequests = 1;
    memmove(argv + i, argv + i + 1, (size_t)(argc - i) * sizeof *argv);
    --argc;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--moves") == 0) moves = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--quiet-ms") == 0) quietMs = atof(argv[i + 1]);
    else if (strcmp(argv[i], "--timeout-ms") == 0) timeoutMs = atof(argv[i + 1]);
    else die("usage: slider_latency [--moves N] [--quiet-ms MS] [--timeout-ms MS]");
  }
  if (moves < 1 || moves > 1000) die("--moves wants 1 to 1000");

  control = XOpenDisplay(NULL);
  recorded = XOpenDisplay(NULL);
  if (!control || !recorded) die("cannot open the display (DISPLAY)");
  int major, minor, event, error;
  if (!XRecordQueryVersion(control, &major, &minor)) die("the server has no RECORD extension");
  if (!XTestQueryExtension(control, &event, &error, &major, &minor)) die("the server has no XTEST extension");
  int firstEvent, firstError;
  if (!XQueryExtension(control, "MIT-SHM", &shmOpcode, &firstEvent, &firstError)) shmOpcode = -1;

  const Window root = DefaultRootWindow(control);
  XSelectInput(control, root, SubstructureNotifyMask);
  XSync(control, False);

  XRecordRange* ranges[2];
  ranges[0] = XRecordAllocRange();
  ranges[1] = XRecordAllocRange();
  if (!ranges[0] || !ranges[1]) die("out of memory");
  ranges[0]->device_events.first = KeyPress;
  ranges[0]->device_events.last = KeyPress;
  ranges[0]->core_requests.first = X_CopyArea;
  ranges[0]->core_requests.last = X_PutImage;
  int rangeCount = 1;
  if (shmOpcode > 0) {
    ranges[1]->ext_requests.ext_major.first = (unsigned char)shmOpcode;
    ranges[1]->ext_requests.ext_major.last = (unsigned char)shmOpcode;
    ranges[1]->ext_requests.ext_minor.first = 0;
    ranges[1]->ext_requests.ext_minor.last = 255;
    rangeCount = 2;
  }
  XRecordClientSpec clients = XRecordAllClients;
  XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, rangeCount);
  if (!context) die("cannot create a RECORD context");
  XSync(control, False);
  if (!XRecordEnableContextAsync(recorded, context, recordedElement, NULL)) die("cannot enable the RECORD context");

  /* The main window: the first top-level window mapped (it may be up already). */
  Window mainWindow = None;
  {
    Window unusedRoot, unusedParent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(control, root, &unusedRoot, &unusedParent, &children, &count)) {
      for (unsigned int i = 0; i < count && mainWindow == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(control, children[i], &attributes) && attributes.map_state == IsViewable &&
            !attributes.override_redirect && attributes.width >= 300 && attributes.height >= 300) {
          mainWindow = children[i];
        }
      }
      if (children) XFree(children);
    }
  }
  for (double start = nowMs(); mainWindow == None && nowMs() - start < timeoutMs;) {
    pump(20);
    mainWindow = mappedSince(0);
  }
  if (mainWindow == None) die("no window showed");
  /* A file opened at the start runs and may ask: on a busy machine the question can come a while
   * after the window first showed, so the quiet waited for here is longer. */
  answerMessageBoxes(None, 2.5 * quietMs);

  /* パラメータ探索…: the last item of the third menu. */
  int x = 0, y = 0;
  Window unusedChild;
  XTranslateCoordinates(control, mainWindow, root, 20, 10, &x, &y, &unusedChild);
  int from = mappedCount;
  XSetInputFocus(control, mainWindow, RevertToParent, CurrentTime);
  clickAt(x, y);
  pump(300);
  key(XK_Right);
  pump(100);
  key(XK_Right);
  pump(100);
  key(XK_Up);
  pump(100);
  key(XK_Return);
  Window explore = None;
  for (double start = nowMs(); explore == None && nowMs() - start < timeoutMs;) {
    pump(20);
    explore = mappedSince(from);
  }
  if (explore == None) die("パラメータ探索… did not open");
  waitUntilQuiet(quietMs, timeoutMs);
  XSetInputFocus(control, explore, RevertToParent, CurrentTime);
  pump(100);

  /* Two moves untimed: the first may ask the question once per exploration. */
  key(XK_Right);
  answerMessageBoxes(explore, quietMs);
  XSetInputFocus(control, explore, RevertToParent, CurrentTime);
  key(XK_Left);
  if (!waitUntilQuiet(quietMs, timeoutMs)) die("the slider did not move the window (no drawing after a key)");

  double* times = calloc((size_t)moves, sizeof *times);
  if (!times) die("out of memory");
  for (int i = 0; i < moves; ++i) {
    /* A progress dialog, once closed, leaves the focus to the main window: given back to the
     * slider's window first, and its repaint let pass untimed. */
    Window focus = None;
    int revert = 0;
    XGetInputFocus(control, &focus, &revert);
    if (focus != explore) {
      XSetInputFocus(control, explore, RevertToParent, CurrentTime);
      waitUntilQuiet(quietMs, quietMs);
    }
    lastKeyAt = -1;
    const double sent = nowMs();
    key(i % 2 == 0 ? XK_Right : XK_Left);
    if (!waitUntilQuiet(quietMs, timeoutMs)) die("no drawing after a key");
    const double keyAt = lastKeyAt >= 0 ? lastKeyAt : sent;
    times[i] = lastDrawingAt - keyAt;
    printf("move %d: %.2f ms\n", i + 1, times[i]);
    fflush(stdout);
  }
  qsort(times, (size_t)moves, sizeof *times, compareDoubles);
  printf("median_ms %.2f %.2f %.2f\n", times[0], times[moves / 2], times[moves - 1]);

  XRecordDisableContext(control, context);
  XRecordFreeContext(control, context);
  XSync(control, False);
  return 0;
}
