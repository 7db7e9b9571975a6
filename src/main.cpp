// Quellbrook: start the game, run it until the window closes or the game is over, and exit with the
// status the end calls for. A command line the game does not take prints the usage text and exits
// 2; every other end of a run goes through endRun.
#include <cstdio>
#include <span>

#include "common/version.h"
#include "engine/console.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "engine/stop_request.h"
#include "game/asset_watch.h"
#include "game/command_line.h"
#include "game/sound.h"
#include "game/startup.h"

namespace {

// The game once it has started; endRun closes its sound files.
game::Game* startedGame = nullptr;

// The one end of every run, whatever ended it: the game's end exits 0 at once, with the music still
// open, so that the game-over line stays the last line written; a stop signal (SIGTERM, SIGINT)
// ends the process by that signal after closing the sound files; a failure at start-up or in the
// loop logs its line and exits 1; a closed window closes the sound files and returns 0 for main to
// return, which destroys the rest.
int endRun(const quell::Result<engine::RunEnd>& end) {
    if (end && *end == engine::RunEnd::GameOver) {
        engine::ExitProcess(0);
    }
    if (engine::StopRequested()) {
        if (startedGame != nullptr) {
            game::CloseSoundFiles(*startedGame);
        }
        engine::EndByStopSignal();
    }
    if (!end) {
        engine::Log("%s", end.error().Text().c_str());
        engine::ExitProcess(1);
    }
    if (startedGame != nullptr) {
        game::CloseSoundFiles(*startedGame);
    }
    return 0;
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
    engine::DetachOwnConsole();
    engine::SetWindowSize(game::screenWidth, game::screenHeight);
    engine::SetWindowTitle(game::windowTitle);

    // Stamped before start-up reads the files, so that a file saved meanwhile is read again.
    auto watch = options->watchAssets ? game::StartWatchingAssets() : nullptr;
    auto started = game::StartUp();
    if (!started) {
        return endRun(quell::Fail(started.error()));
    }
    if (engine::StopRequested()) {
        return endRun(engine::RunEnd::WindowClosed);  // the stop, as if asked by closing the window
    }
    game::Game& game = **started;
    game::AttachAssetWatch(game, std::move(watch));
    game.overlayShown = options->showOverlay;
    startedGame = &game;
    return endRun(engine::RunGame(game, endRun));
}
