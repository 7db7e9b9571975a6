// quellbrook-scores: the scoreboard server. Takes a score only by playing its game again with the
// game's own rules, keeps the table in SQLite (or PostgreSQL) and serves it over HTTP. A command
// line it does not take exits 2; a data folder, database, game folder or address it cannot use
// exits 1 with a line saying why; SIGTERM or SIGINT finishes the requests under way and exits 0.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/version.h"
#include "engine/log.h"
#include "scores/http_api.h"
#include "scores/open_store.h"
#include "scores/options.h"

namespace {

namespace fs = std::filesystem;

// Requests waiting for a verifier, for each worker, before more are turned away.
constexpr size_t queuedPerWorker = 4;
// Threads that answer requests besides those waiting for a verification.
constexpr size_t freeRequestThreads = 8;

bool holdsGame(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "assets" / "Soldier.aseprite", error);
}

// The game's data folder: the one asked for, the installed game's beside this program
// (PREFIX/bin and PREFIX/share/games/quellbrook), or the source tree it was built from.
std::optional<fs::path> gameFolder(const std::string& asked) {
    if (!asked.empty()) {
        return holdsGame(asked) ? std::optional<fs::path>(fs::absolute(asked)) : std::nullopt;
    }
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path installed = self.parent_path().parent_path() / "share/games/quellbrook";
    if (!error && holdsGame(installed)) {
        return installed;
    }
    if (holdsGame(QUELL_SOURCE_DIR)) {
        return fs::path(QUELL_SOURCE_DIR);
    }
    return std::nullopt;
}

// SIGTERM and SIGINT go to one thread that waits for them, so that no request thread is
// interrupted and the server stops between requests.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

int fail(const std::string& line) {
    std::fprintf(stderr, "quellbrook-scores: %s\n", line.c_str());
    return 1;
}

int serve(const scores::Options& options) {
    std::string webFolder;
    if (!options.webFolder.empty()) {
        std::error_code error;
        if (!fs::is_directory(options.webFolder, error)) {
            return fail("the web folder " + options.webFolder + " is not a folder");
        }
        webFolder = fs::absolute(options.webFolder).string();
    }
    const auto game = gameFolder(options.gameFolder);
    if (!game) {
        return fail("no game data (assets/Soldier.aseprite) in " +
                    (options.gameFolder.empty() ? std::string("the installed game's folder")
                                                : options.gameFolder));
    }
    auto store = scores::OpenStore(options);
    if (!store) {
        return fail(store.error().Text());
    }
    // The game reads its art from the working folder, as it does when it verifies a replay.
    if (::chdir(game->c_str()) != 0) {
        return fail("cannot enter the game's folder " + game->string() + ": " +
                    std::strerror(errno));
    }
    auto rules = scores::RulesServed();
    if (!rules) {
        return fail(rules.error().Text());
    }
    const size_t workers = std::max(1u, std::thread::hardware_concurrency());
    scores::VerifyPool verifiers(workers, workers * queuedPerWorker);
    scores::Scoreboard board(**store, verifiers, *rules);
    scores::RateLimit limit(options.rateLimit);
    httplib::Server server;
    const size_t threads = workers * (1 + queuedPerWorker) + freeRequestThreads;
    if (auto set = scores::SetUpServer(server, board, limit, webFolder, threads); !set) {
        return fail(set.error().Text());
    }
    if (options.host.find(':') != std::string::npos) {
        server.set_address_family(AF_INET6);
    }
    const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                       : (server.bind_to_port(options.host, options.port)
                                              ? options.port
                                              : -1);
    if (port < 0) {
        return fail("cannot listen on " + options.host + ":" + std::to_string(options.port) +
                    ": " + std::strerror(errno));
    }
    std::atomic<bool> served = false;
    std::thread stopper([&server, &served] {
        const sigset_t signals = stopSignals();
        int signal = 0;
        sigwait(&signals, &signal);
        engine::Log("Stopping on %s: finishing the requests under way", strsignal(signal));
        // Until the server has started listening, a stop would be missed: ask until it ends.
        while (!served) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool v6 = options.host.find(':') != std::string::npos;
    engine::Log("Serving on http://%s%s%s:%d", v6 ? "[" : "", options.host.c_str(),
                v6 ? "]" : "", port);
    server.listen_after_bind();
    served = true;
    // The stopper waits for a signal that may never come when the server ended for another
    // reason: send it one.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    engine::Log("Stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit makes a write fail (the database answers 503) rather than end the server.
    std::signal(SIGXFSZ, SIG_IGN);

    auto options = scores::ParseOptions({argv + 1, static_cast<size_t>(argc - 1)});
    if (!options) {
        std::fprintf(stderr, "quellbrook-scores: %s\n%s", options.error().Text().c_str(),
                     scores::usageText);
        return scores::usageExitStatus;
    }
    if (options->showUsage) {
        std::fputs(scores::usageText, stdout);
        return 0;
    }
    if (options->showVersion) {
        std::printf("quellbrook-scores %s\n", quell::versionText);
        return 0;
    }
    return serve(*options);
}
