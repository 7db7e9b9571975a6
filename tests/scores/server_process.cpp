/*
 * Runs the scores program as a child process whose standard output and error share one pipe.
 * ServerProcess::Start adds a loopback listen on port 0 and starts a thread that appends the
 * pipe's output to a log guarded by a mutex. It then polls that log for the "Serving on" line to
 * learn the port. Stop and the destructor signal and reap the child; the reader thread then sees
 * end of file and is joined. RunScores spawns the same way but reads and waits at once, and the
 * remaining helpers make temporary folders, recordings, raw requests and file reads.
 */
#include "server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/log.h"
#include "game/replay_verify.h"
#include "replay/replay_file.h"

// Handed to posix_spawn so the child gets the caller's current environment, including variables
// set just before a start.
extern char** environ;

namespace scorestest {
namespace {

constexpr auto startTimeout = std::chrono::seconds(30);

// Spawns the server with its standard output and error on one pipe; the pipe's reading end.
pid_t spawn(const std::vector<std::string>& arguments, int& readEnd) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // argv[0] is the program path itself, and the caller's arguments follow it.
    std::vector<std::string> all = {SCORES_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) {
        // The pointers point into `all`, which lives until posix_spawn has copied them.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, SCORES_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    // The parent's write end is closed right after, so reads reach end of file once the child lets
    // go of its stdout and stderr. O_CLOEXEC keeps the original pipe ends out of the child, which
    // holds only its dup2 copies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    readEnd = pipeEnds[0];
    return pid;
}

// Follows the shell's convention: a normal exit gives its code, and a death by signal gives 128
// plus the signal, so SIGKILL (9) gives 137.
int statusOf(int waited) {
    return WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
}

}  // namespace

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::vector<std::string>& arguments) {
    // Built with new because the constructor is private.
    std::unique_ptr<ServerProcess> server(new ServerProcess());
    std::vector<std::string> all = arguments;
    // Port 0 lets the system pick a free port, which is then read back from the server's log.
    all.insert(all.end(), {"--listen", "127.0.0.1:0"});
    server->pid_ = spawn(all, server->logFd_);
    if (server->pid_ < 0) {
        ADD_FAILURE() << "cannot start " << SCORES_PROGRAM;
        return nullptr;
    }
    // The raw pointer stays valid because every path that ends the object joins reader_ first.
    server->reader_ = std::thread([raw = server.get()] { raw->readLog(); });
    const std::regex serving(R"(Serving on http://127\.0\.0\.1:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch found;
        const std::string log = server->Log();
        if (std::regex_search(log, found, serving)) {
            server->port_ = std::stoi(found[1]);
            return server;
        }
        // A child that has already exited is reaped here. pid_ becomes -1 so that the destructor
        // neither kills nor waits on it.
        if (::waitpid(server->pid_, nullptr, WNOHANG) == server->pid_) {
            server->pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Returning null destroys the object, and the destructor kills a child that is still running
    // after the timeout.
    ADD_FAILURE() << "the server did not start serving:\n" << server->Log();
    return nullptr;
}

// The kill must come before the join: the reader thread only ends at end of file, which needs the
// child gone.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
    ::close(logFd_);
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Sixty seconds to read an answer, so slow requests are not cut short.
    client->set_read_timeout(60, 0);
    return client;
}

// Afterwards pid_ is -1 and the reader thread is joined, so the destructor only closes the pipe.
int ServerProcess::Stop(int signal) {
    ::kill(pid_, signal);
    int waited = 0;
    ::waitpid(pid_, &waited, 0);
    pid_ = -1;
    reader_.join();
    return statusOf(waited);
}

std::string ServerProcess::Log() const {
    // The reader thread appends to log_ concurrently, so callers get a copy taken under the lock.
    const std::lock_guard<std::mutex> hold(lock_);
    return log_;
}

// Runs on reader_ and ends when read returns 0 (end of file) or an error. The lock is held only
// for each append.
void ServerProcess::readLog() {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(logFd_, buffer, sizeof buffer)) > 0) {
        const std::lock_guard<std::mutex> hold(lock_);
        log_.append(buffer, static_cast<size_t>(got));
    }
}

Ran RunScores(const std::vector<std::string>& arguments) {
    int readEnd = -1;
    const pid_t pid = spawn(arguments, readEnd);
    Ran ran;
    char buffer[4096];
    ssize_t got = 0;
    // The whole output is drained before waitpid, so a child that writes more than the pipe holds
    // cannot block forever.
    while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0) {
        ran.output.append(buffer, static_cast<size_t>(got));
    }
    ::close(readEnd);
    int waited = 0;
    ::waitpid(pid, &waited, 0);
    ran.status = statusOf(waited);
    return ran;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scores-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder. When it fails, path_ stays
    // empty.
    if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, which matters in a destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> RecordedGame(const std::vector<std::pair<uint8_t, uint32_t>>& runs) {
    replay::Replay input;
    for (const auto& [held, ticks] : runs) {
        input.runs.push_back({held, ticks});
        // tickCount is the sum of the runs: {{HeldSwing, 1}, {0, 239}} gives 240 ticks.
        input.tickCount += ticks;
    }
    const engine::MuteThisThread quiet;
    auto played = game::RerunRecording(input);
    EXPECT_TRUE(played.has_value());
    // A recording that cannot be rerun records a test failure and yields no bytes.
    return played ? replay::Encode(*played) : std::vector<uint8_t>{};
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int RawStatus(int port, const std::string& request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // An answer comes at once; a request cut short gets none until the server's read timeout.
    timeval timeout{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        // -1 means the connection failed, as distinct from 0, which means no status line arrived.
        return -1;
    }
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t got = 0;
    // Reading stops at the first CRLF, since only the status line is needed.
    while (answer.find("\r\n") == std::string::npos &&
           (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(socket);
    std::smatch status;
    const std::regex statusLine(R"(^HTTP/1\.[01] (\d{3}))");
    // "HTTP/1.1 400 Bad Request\r\n" gives 400, and anything without such a line gives 0.
    return std::regex_search(answer, status, statusLine) ? std::stoi(status[1]) : 0;
}

}  // namespace scorestest
