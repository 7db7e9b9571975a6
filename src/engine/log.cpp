// One line per message, written whole under a lock so that lines from the game and audio threads
// never interleave. The exit stops the audio thread first: it must not be left decoding from files
// and mixing into a device while the process is being torn down.
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/audio_output.h"

namespace engine {
namespace {

std::mutex& logLock() {
    static std::mutex lock;
    return lock;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
    return std::string(stamp, length);
}

void writeLine(const char* format, va_list args) {
    std::string line = timestamp();
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        const size_t prefix = line.size();
        line.resize(prefix + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + prefix, static_cast<size_t>(length) + 1, format, args);
        line.back() = '\n';
    } else {
        line.push_back('\n');
    }
    const std::lock_guard<std::mutex> hold(logLock());
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void Fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
    ExitProcess(1);
}

void ExitProcess(int status) {
    detail::StopAudioOutput();
    {
        const std::lock_guard<std::mutex> hold(logLock());
        std::fflush(stdout);
        std::fflush(stderr);
    }
    // _Exit, not exit: this runs from inside a tick, with the game, its images and SDL all still
    // live on the stack. exit would run static destructors and the sanitizers' exit checks over
    // that half-torn-down state; everything that matters (the log, the audio) is finished above.
    std::_Exit(status);
}

}  // namespace engine
