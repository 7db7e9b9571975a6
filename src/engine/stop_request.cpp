#include "engine/stop_request.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/sdl_lifetime.h"

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace engine {
namespace {

// The signal that asked for the stop; 0 until one arrives. Written from a signal handler.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

constexpr int stopSignals[] = {SIGTERM, SIGINT};

extern "C" void noteStopSignal(int signal) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);  // the first one names the stop
}

#if defined(_WIN32)

void catchUnlessIgnored(int signal) {
    if (std::signal(signal, noteStopSignal) == SIG_IGN) {
        std::signal(signal, SIG_IGN);
    }
}

[[noreturn]] void endBy(int signal) {
    std::_Exit(128 + signal);
}

#else

void catchUnlessIgnored(int signal) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction catching {};
    catching.sa_handler = noteStopSignal;
    sigemptyset(&catching.sa_mask);
    // Reads and waits under way go on rather than fail with EINTR: the flag is looked at when
    // they are done.
    catching.sa_flags = SA_RESTART;
    sigaction(signal, &catching, nullptr);
}

[[noreturn]] void endBy(int signal) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: both signals end the process by default
}

#endif

}  // namespace

void CatchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int signal : stopSignals) {
        catchUnlessIgnored(signal);
    }
}

bool StopRequested() {
    return stopSignal.load() != 0;
}

void EndByStopSignal() {
    detail::QuitSdl();
    std::fflush(stdout);
    std::fflush(stderr);
    endBy(stopSignal.load());
}

}  // namespace engine
