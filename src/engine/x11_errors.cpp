/*
 * Installs an Xlib error handler that passes over BadWindow errors and hands every other error to
 * the handler it replaced. It does this only under SDL's x11 driver, and only once; the replaced
 * handler is kept in earlierHandler.
 */
#include "engine/x11_errors.h"

#include <SDL.h>

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace engine::detail {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler earlierHandler = nullptr;

int passGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) {
        return 0;
    }
    return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

}  // namespace

// Xlib is found in the process rather than linked: SDL loads it, and only when it draws with it.
void LetGoneWindowErrorsPass() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A non-null earlierHandler means passGoneWindows is already installed, so a second call
    // cannot chain the handler to itself.
    if (driver == nullptr || std::strcmp(driver, "x11") != 0 || earlierHandler != nullptr) {
        return;
    }
    // RTLD_NOLOAD only finds a libX11 already in the process and never loads one, so the dlclose
    // below just drops this extra reference.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (setHandler != nullptr) {
        earlierHandler = setHandler(passGoneWindows);
    }
    dlclose(xlib);
}

#else

void LetGoneWindowErrorsPass() {}

#endif

}  // namespace engine::detail
