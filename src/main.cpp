// Quellbrook: start the game, run it until the window closes, the player quits or the game is
// over, and exit with the status the end calls for. A fatal start-up failure or an error from the
// run loop logs one line and exits 1; a command line the game does not take prints the usage text
// and exits 2; SIGTERM or SIGINT ends it, after the same clean-up as a closed window, by that
// signal.
#include <csignal>
#include <cstdio>
#include <span>

#include "common/version.h"
#include "engine/audio.h"
#include "engine/console.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "engine/stop_request.h"
#include "engine/user_folder.h"
#include "game/asset_watch.h"
#include "game/command_line.h"
#include "game/settings.h"
#include "game/sound.h"
#include "game/startup.h"

namespace {

[[noreturn]] void exitWithFatalLine(const quell::Error& error) {
    engine::Log("%s", error.Text().c_str());
    engine::ExitProcess(1);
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

    const auto run = engine::RunGame(game);
    if (!run) {
        exitWithFatalLine(run.error());
    }
    if (*run == engine::RunEnd::GameOver) {
        // At once, with the music still open: the game-over line stays the last line written.
        engine::ExitProcess(0);
    }
    game::CloseSoundFiles(game);
    if (engine::StopRequested()) {
        engine::EndByStopSignal();
    }
    return 0;
}
