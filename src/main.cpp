// Quellbrook: start the game, run it until the window closes, the player quits or the game is over,
// and exit with the status the end calls for. A fatal start-up failure or an error from the run
// loop logs one line and exits 1; a command line the game does not take prints the usage text and
// exits 2, and so does a recording that cannot be watched; SIGTERM or SIGINT ends it, after the
// same clean-up as a closed window, by that signal. A game recorded is written however the run
// ends, before that end.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/version.h"
#include "common/write_file_atomically.h"
#include "engine/audio.h"
#include "engine/console.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "engine/stop_request.h"
#include "engine/user_folder.h"
#include "game/asset_watch.h"
#include "game/command_line.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/settings.h"
#include "game/sound.h"
#include "game/startup.h"

namespace {

[[noreturn]] void exitWithFatalLine(const quell::Error& error) {
    engine::Log("%s", error.Text().c_str());
    engine::ExitProcess(1);
}

// Writes the game's recording, when it is recorded, to `path`; false, after a line, when it cannot.
bool saveRecording(game::Game& game, const std::string& path) {
    if (!game.recording) {
        return true;
    }
    game::FinishRecording(game);
    if (path.empty()) {
        return true;  // --play-again records for best.replay alone
    }
    const auto bytes = replay::Encode(*game.recording);
    const auto written = quell::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        engine::Log("Failed to save the recording: %s", written.error().Text().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = game::ParseCommandLine(std::span<const char* const>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "quellbrook: %s\n%s", options.error().Text().c_str(), game::usageText);
        return game::usageExitStatus;
    }
    if (options->showUsage) {
        std::fputs(game::usageText, stdout);
        return 0;
    }
    if (options->showVersion) {
        std::printf("quellbrook %s\n", quell::versionText);
        return 0;
    }

    if (options->verifyReplay) {
        const auto verdict = game::VerifyReplayFile(options->replayPath);
        std::printf("%s\n", verdict.line.c_str());
#if defined(__EMSCRIPTEN__)
        // A page's program that returns from main lives on; its end is what the page waits for.
        engine::ExitProcess(verdict.exitStatus);
#endif
        return verdict.exitStatus;
    }
    std::optional<replay::Replay> watched;
    if (!options->replayPath.empty()) {
        auto recording = replay::ReadReplayFile(options->replayPath);
        if (!recording) {
            engine::Log("Cannot watch the replay: %s", recording.error().Text().c_str());
            return game::verifyUnusableFile;
        }
        watched = std::move(*recording);
    }

    engine::CatchStopSignals();
#ifdef SIGXFSZ
    // A file size limit fails a settings write, which keeps the old file, rather than the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    engine::DetachOwnConsole();
    engine::SetWindowSize(game::screenWidth, game::screenHeight);
    engine::SetWindowTitle(game::windowTitle);
    auto settings = game::OpenSettings(engine::UserFolder());
    engine::MuteSound(settings.settings.muted);  // silent from the music's first sample
    engine::SetWindowFullscreen(settings.settings.fullscreen);

    // Stamped before start-up reads the files, so that a file saved meanwhile is read again.
    auto watch = options->watchAssets ? game::StartWatchingAssets() : nullptr;
    auto started = game::StartUp();
    if (engine::StopRequested()) {
        engine::EndByStopSignal();
    }
    if (!started) {
        exitWithFatalLine(started.error());
    }
    game::Game& game = **started;
    game::AttachAssetWatch(game, std::move(watch));
    game.overlayShown = options->showOverlay;
    game.settings = std::move(settings);
    game.playAgain = options->playAgain;
    if (watched) {
        game.watchedReplay = std::make_unique<game::WatchedReplay>(std::move(*watched));
    }
    if (!options->recordPath.empty() || options->playAgain) {
        game::StartRecording(game);
    }

    const auto run = engine::RunGame(game);
    const bool saved = saveRecording(game, options->recordPath);
    if (!run) {
        exitWithFatalLine(run.error());
    }
    if (*run == engine::RunEnd::GameOver) {
        // At once, with the music still open: the game-over line stays the last line written.
        engine::ExitProcess(saved ? 0 : 1);
    }
    game::CloseSoundFiles(game);
    if (engine::StopRequested()) {
        engine::EndByStopSignal();
    }
    return saved ? 0 : 1;
}
