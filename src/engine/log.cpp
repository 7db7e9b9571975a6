// One line per message, written whole and flushed under a lock so that lines from the game and
// audio threads never interleave.
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Per-thread mute flag that Log reads; MuteThisThread saves the old value and restores it, so
// nested mutes on one thread unwind in order.
thread_local bool threadMuted = false;

// A function-local static is built on first use, so a Log call made while other statics are still
// being set up finds the mutex ready.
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

// Formats twice: first with a copy of args, into a null buffer, only to measure, then into the
// line itself. The extra byte is room for vsnprintf's terminating null, which is then overwritten
// with the newline. An empty or failing format (length 0 or below) still writes the timestamp and
// a newline.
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
    // The lock covers only the write and flush, so threads format their lines in parallel.
    const std::lock_guard<std::mutex> hold(logLock());
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

MuteThisThread::MuteThisThread() : wasMuted_(threadMuted) { threadMuted = true; }

MuteThisThread::~MuteThisThread() { threadMuted = wasMuted_; }

void Log(const char* format, ...) {
    if (threadMuted) {
        return;
    }
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

}  // namespace engine
