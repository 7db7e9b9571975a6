// The process-wide logger: each message one line on standard error, prefixed with the local date
// and time as "YYYY/MM/DD HH:MM:SS ". No levels, and nothing but the line: ending the process
// after a fatal line is the caller's (process_exit.h).
#pragma once

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, lines logged on the thread that made it are dropped: a server playing games
// again on its own threads has nothing to tell from each game's start-up and game-over lines.
class MuteThisThread {
  public:
    MuteThisThread();
    ~MuteThisThread();
    MuteThisThread(const MuteThisThread&) = delete;
    MuteThisThread& operator=(const MuteThisThread&) = delete;

  private:
    bool wasMuted_;
};

}  // namespace engine
