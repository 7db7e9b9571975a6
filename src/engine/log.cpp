#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

void writeLine(const char* format, va_list args) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
    char message[2048];
    std::vsnprintf(message, sizeof message, format, args);
    // One write per line, so that lines from different threads never interleave.
    std::fprintf(stderr, "%s%s\n", stamp, message);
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
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(status);
}

}  // namespace engine
