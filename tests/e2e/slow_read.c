/* A stalled disk for the end-to-end tests: preloaded into the game (LD_PRELOAD), it holds each
 * read of a file whose path ends in $QUELL_SLOW_READ_FILE for $QUELL_SLOW_READ_SECONDS before
 * reading, as a read from a hung network share or a failing disk would; signals that arrive
 * meanwhile do not cut the hold short. Other reads go straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int isSlowFile(int descriptor) {
    const char* suffix = getenv("QUELL_SLOW_READ_FILE");
    if (suffix == NULL || suffix[0] == '\0') {
        return 0;
    }
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) {
        return 0;
    }
    path[length] = '\0';
    const size_t suffixLength = strlen(suffix);
    return (size_t)length >= suffixLength && strcmp(path + length - suffixLength, suffix) == 0;
}

static void hold(void) {
    const char* seconds = getenv("QUELL_SLOW_READ_SECONDS");
    struct timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += seconds != NULL ? atol(seconds) : 3600;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {
    }
}

ssize_t read(int descriptor, void* buffer, size_t count) {
    static ssize_t (*realRead)(int, void*, size_t);
    if (realRead == NULL) {
        *(void**)(&realRead) = dlsym(RTLD_NEXT, "read");
    }
    const int savedErrno = errno;
    if (isSlowFile(descriptor)) {
        hold();
    }
    errno = savedErrno;
    return realRead(descriptor, buffer, count);
}
