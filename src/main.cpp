// Quellbrook: start the game, run it until the window closes, the player quits or the game is
// over, and exit with the status the end calls for. A command line the game does not take prints
// the usage text and exits 2; every other end of a run goes through endRun, which also writes the
// game's recording, however the run ends, before that end.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/version.h"
#include "engine/audio.h"
#include "engine/console.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "engine/program_folder.h"
#include "engine/stop_request.h"
#include "engine/user_folder.h"
#include "game/asset_watch.h"
#include "game/command_line.h"
#include "game/data_folder.h"
#include "game/recording_file.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/rules_identity.h"
#include "game/scoreboard.h"
#include "game/scoreboard_address.h"
#include "game/settings.h"
#include "game/sound.h"
#include "game/startup.h"

namespace {

// The game once it has started; endRun writes its recording and closes its sound files.
game::Game* startedGame = nullptr;
// The status of a run that ends without a failure: 0, a verification's verdict, 2 for a recording
// that cannot be watched or a file --record may not write; endRun makes it 1 when the game's
// recording could not be written where --record asked.
int endStatus = 0;

// The one end of every run, whatever ended it. The game's recording, when it is recorded, is
// written first. The game's end (or a verification's) exits with endStatus at once, with the music
// still open, so that the game-over line stays the last line written; a stop signal (SIGTERM,
// SIGINT) ends the process by that signal after closing the sound files; a failure at start-up or
// in the loop logs its line and exits 1; a closed window closes the sound files and returns
// endStatus for main to return, which destroys the rest.
int endRun(const quell::Result<engine::RunEnd>& end) {
    if (startedGame != nullptr) {
        game::SaveRecording(*startedGame);
        if (startedGame->recordTo.failed) {
            endStatus = 1;
        }
    }
    if (end && *end == engine::RunEnd::GameOver) {
        engine::ExitProcess(endStatus);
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
    return endStatus;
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

    game::FindDataFolder(engine::ProgramFolder());
    if (options->verifyReplay) {
        const auto verdict = game::VerifyReplayFile(options->replayPath);
        std::printf("%s\n", verdict.line.c_str());
        endStatus = verdict.exitStatus;
        // As a game's end: at once, which also ends a page's program that would live on.
        return endRun(engine::RunEnd::GameOver);
    }
    std::optional<replay::Replay> watched;
    if (!options->replayPath.empty()) {
        auto recording = replay::ReadReplayFile(options->replayPath);
        if (!recording) {
            // Before any window or game: nothing to close or to write.
            engine::Log("Cannot watch the replay: %s", recording.error().Text().c_str());
            return game::verifyUnusableFile;
        }
        // Art that cannot be read is start-up's to report, as for any game.
        auto ours = game::ThisGameIdentity();
        auto refusal = ours ? game::RefusalOf(*recording, *ours) : std::nullopt;
        if (refusal) {
            engine::Log("Cannot watch the replay: %s: %s", options->replayPath.c_str(),
                        refusal->c_str());
            endStatus = game::verifyOtherIdentity;
            return endRun(engine::RunEnd::WindowClosed);
        }
        watched = std::move(*recording);
    }
    if (!options->recordPath.empty()) {
        if (auto usable = game::CheckRecordingFile(options->recordPath); !usable) {
            engine::Log("Cannot record to %s: %s", options->recordPath.c_str(),
                        usable.error().Text().c_str());
            endStatus = game::usageExitStatus;
            return endRun(engine::RunEnd::WindowClosed);  // before any window or game
        }
    }

    engine::CatchStopSignals();
#ifdef SIGXFSZ
    // A file size limit fails a settings write, which keeps the old file, rather than the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Started by a double-click, with no console of the player's: a player's game, as the
    // launchers ask for one with --play-again.
    if (engine::DetachOwnConsole() && !watched) {
        options->playAgain = true;
    }
    engine::SetWindowSize(game::screenWidth, game::screenHeight);
    engine::SetWindowTitle(game::windowTitle);
    auto settings = game::OpenSettings(engine::UserFolder());
    engine::MuteSound(settings.settings.muted);  // silent from the music's first sample
    engine::SetWindowFullscreen(settings.settings.fullscreen);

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
    game.settings = std::move(settings);
    game.playAgain = options->playAgain;
    game.watchSpeed = options->replaySpeed;
    if (options->playAgain && !watched) {
        game::ShowFirstScreen(game);  // a player starts the first game when ready
    }
    if (watched) {
        game.watchedReplay = std::make_unique<game::WatchedReplay>(std::move(*watched));
    }
    game.recordTo.path = options->recordPath;
    if (!options->recordPath.empty() || options->playAgain) {
        game::StartRecording(game);
    }
    if (!watched) {
        const std::string& chosen =
            options->scoresUrl.empty() ? game.settings.settings.scores : options->scoresUrl;
        if (auto address = game::ScoreboardAddress(chosen)) {
            game.scoreboard = game::OpenScoreboard(*address, game.settings.path);
        }
        if (!game.firstScreen.shown) {
            game::ScoreGameStarted(game);  // the game starts at once
        }
    }
    startedGame = &game;
    return endRun(engine::RunGame(game, endRun));
}
