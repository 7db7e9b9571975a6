/* Small X11 probes for the end-to-end test, where no window manager runs.
 *   xprobe close WINDOW_ID
 *       asks the window to close the way a window manager's close button does: a WM_DELETE_WINDOW
 *       client message (xdotool's windowclose destroys the window under the client instead).
 *   xprobe wait-pixel X Y RRGGBB[/RRGGBB] TIMEOUT_MS
 *       polls the root window's pixel at (X, Y) until it has the colour (or either of two), then
 *       prints the wall-clock time in nanoseconds since the epoch; exits 1 on timeout. Used to time the first drawn
 * frame.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long nowNanoseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int parseNumber(const char* text, int base, unsigned long* value) {
    char* end = NULL;
    *value = strtoul(text, &end, base);
    return end != text && *end == '\0';
}

static int closeWindow(Display* display, const char* id) {
    unsigned long window = 0;
    if (!parseNumber(id, 0, &window)) {
        fprintf(stderr, "xprobe: not a window id: %s\n", id);
        return 2;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, (Window)window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

/* "RRGGBB" or "RRGGBB/RRGGBB": one colour twice, or two. */
static int parseColours(const char* text, unsigned long colours[2]) {
    char first[7] = {0};
    const char* slash = strchr(text, '/');
    if (slash == NULL) {
        return parseNumber(text, 16, &colours[0]) && parseNumber(text, 16, &colours[1]);
    }
    if (slash - text != 6) {
        return 0;
    }
    memcpy(first, text, 6);
    return parseNumber(first, 16, &colours[0]) && parseNumber(slash + 1, 16, &colours[1]);
}

static int waitForPixel(Display* display, char** args) {
    unsigned long x = 0, y = 0, colours[2] = {0, 0}, timeoutMs = 0;
    if (!parseNumber(args[0], 10, &x) || !parseNumber(args[1], 10, &y) ||
        !parseColours(args[2], colours) || !parseNumber(args[3], 10, &timeoutMs)) {
        fprintf(stderr, "usage: xprobe wait-pixel X Y RRGGBB[/RRGGBB] TIMEOUT_MS\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const long long deadline = nowNanoseconds() + (long long)timeoutMs * 1000000LL;
    const struct timespec pause = {0, 1000000}; /* 1 ms between looks */
    while (nowNanoseconds() < deadline) {
        XImage* image = XGetImage(display, root, (int)x, (int)y, 1, 1, AllPlanes, ZPixmap);
        if (image != NULL) {
            const unsigned long pixel = XGetPixel(image, 0, 0);
            const long long seen = nowNanoseconds();
            XDestroyImage(image);
            if ((pixel & 0xFFFFFF) == colours[0] || (pixel & 0xFFFFFF) == colours[1]) {
                printf("%lld\n", seen);
                return 0;
            }
        }
        nanosleep(&pause, NULL);
    }
    fprintf(stderr, "xprobe: pixel %lu,%lu never became %s\n", x, y, args[2]);
    return 1;
}

int main(int argc, char** argv) {
    const int closing = argc == 3 && strcmp(argv[1], "close") == 0;
    const int waiting = argc == 6 && strcmp(argv[1], "wait-pixel") == 0;
    if (!closing && !waiting) {
        fprintf(stderr,
                "usage: xprobe close WINDOW_ID | xprobe wait-pixel X Y RRGGBB[/RRGGBB] TIMEOUT_MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "xprobe: cannot open the display\n");
        return 1;
    }
    const int status = closing ? closeWindow(display, argv[2]) : waitForPixel(display, argv + 2);
    XCloseDisplay(display);
    return status;
}
