// A quellbrook-scores process for a test: started on a free loopback port, its log captured, and
// stopped by a signal or killed outright.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace scorestest {

class ServerProcess {
  public:
    // Starts the server with `arguments` and --listen 127.0.0.1:0, and waits until it serves;
    // null, after a test failure with its log, when it does not.
    static std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& arguments);
    ~ServerProcess();

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::unique_ptr<httplib::Client> Client() const;
    // Sends `signal` and waits for the end: the exit status, or 128 + a signal that ended it.
    int Stop(int signal);
    std::string Log() const;

  private:
    ServerProcess() = default;
    void readLog();

    pid_t pid_ = -1;
    int logFd_ = -1;
    int port_ = 0;
    mutable std::mutex lock_;
    std::string log_;
    std::thread reader_;
};

// What a program printed and how it ended, for command lines that end at once.
struct Ran {
    int status = -1;
    std::string output;  // standard output and error together
};
Ran RunScores(const std::vector<std::string>& arguments);

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A genuine recording of the game played with these held controls (replay::HeldBit values, one
// run of ticks each), as the game records it: played through the game's own rules from the
// assets in the working folder.
std::vector<uint8_t> RecordedGame(const std::vector<std::pair<uint8_t, uint32_t>>& runs);

std::vector<uint8_t> ReadBytes(const std::string& path);

// Sends raw bytes to the server and returns the status code of its answer (0 when it closes the
// connection without one).
int RawStatus(int port, const std::string& request);

}  // namespace scorestest
