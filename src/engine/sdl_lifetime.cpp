#include "engine/sdl_lifetime.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/audio_output.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUELL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELL_LEAK_CHECKED 1
#endif
#endif

#ifdef QUELL_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::detail {

namespace {

// Xlib ends the process from inside SDL's quitting when the X server is gone or reports an error;
// the exit handlers then come to QuitSdl, and a second quit would free what the first is freeing.
std::atomic<bool> quitting{false};

}  // namespace

void QuitVideo() {
    quitting = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    quitting = false;
}

void QuitSdl() {
    if (quitting.exchange(true)) {
        return;
    }
    StopAudioOutput();
    Mix_Quit();
    SDL_Quit();
}

void QuitSdlAtExit() {
    static const bool registered = std::atexit(QuitSdl) == 0;
    (void)registered;
}

#ifdef QUELL_LEAK_CHECKED

namespace {

// Mesa's pieces: the DRI driver and the GLX/EGL front ends that load it.
bool isMesaLibrary(const char* name) {
    return std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "_mesa.so") != nullptr ||
           std::strstr(name, "libglapi.so") != nullptr;
}

int pinMesaLibrary(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && isMesaLibrary(info->dlpi_name)) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void KeepGraphicsDriverLoaded() {
    dl_iterate_phdr(pinMesaLibrary, nullptr);
}

#else

void KeepGraphicsDriverLoaded() {}

#endif

}  // namespace engine::detail

#ifdef QUELL_LEAK_CHECKED
// Leaks that are not ours, reported by LeakSanitizer at every normal exit of any SDL program on
// this platform (a twenty-line SDL program shows them too), and silenced so that our own stand out:
// - SDL connects to D-Bus when its video starts and never calls dbus_shutdown (another library
//   in the process might still use D-Bus), so libdbus keeps a read buffer;
// - Mesa keeps objects of its render-target path and configuration strings, and is unloaded
//   before the leak check, which then cannot even name it. KeepGraphicsDriverLoaded keeps it
//   mapped: its objects stay reachable from its own globals, and anything left is named.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\n";
}
// A clean exit prints nothing: not even the list of suppressions that matched.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
