// The process-wide logger: each message one line on standard error, prefixed with the local date
// and time as "YYYY/MM/DD HH:MM:SS ". No levels.
#pragma once

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs the line, then ends the process with exit status 1.
[[noreturn]] void Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the process at once with `status`, after flushing the log and stopping the audio thread,
// so that nothing still running can crash on the way out.
[[noreturn]] void ExitProcess(int status);

}  // namespace engine
