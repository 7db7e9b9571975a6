// The process-wide logger: each message one line on standard error, prefixed with the local date
// and time as "YYYY/MM/DD HH:MM:SS ". No levels, and nothing but the line: ending the process
// after a fatal line is the caller's (process_exit.h).
#pragma once

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
