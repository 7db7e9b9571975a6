#include "game/game.h"

#include "engine/log.h"
#include "game/asset_watch.h"
#include "game/best_replay.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/recording_file.h"
#include "game/replay_ticks.h"
#include "game/scoreboard.h"
#include "game/sound_switch.h"
#include "game/startup.h"

namespace game {

namespace {

engine::Tick firstScreenTick(Game& game, const Controls& controls) {
    switch (UpdateFirstScreen(game, controls)) {
        case FirstChoice::Plays:
            game.heldThroughStart = heldAtStart;  // the key that started it does nothing in it
            ScoreGameStarted(game);
            return engine::Tick::StoodStill;
        case FirstChoice::Quits:
            return engine::Tick::Quit;
        case FirstChoice::Waits:
            break;
    }
    return engine::Tick::StoodStill;
}

engine::Tick endScreenTick(Game& game, const Controls& controls) {
    // The initials entry and W take the controls first, once the hold-off is over.
    if (game.endScreen.holdOffTicks == 0 && ScoreboardEndTick(game, controls)) {
        return engine::Tick::StoodStill;
    }
    switch (UpdateEndScreen(game, controls)) {
        case EndChoice::PlaysAgain:
            StartNewGame(game);
            StartRecording(game);
            ScoreGameStarted(game);
            game.heldThroughStart = heldAtStart;
            return engine::Tick::StoodStill;
        case EndChoice::WatchesBest:
            WatchBestGame(game);
            return engine::Tick::StoodStill;
        case EndChoice::Quits:
            return engine::Tick::Quit;
        case EndChoice::Waits:
            break;
    }
    return engine::Tick::StoodStill;
}

// The game is over: the soldier died, or the recording watched has ended. The player's best and
// the best game's recording are kept and the game goes to the scoreboard (not from a recording
// watched), and with --play-again the end screen shows.
engine::Tick gameOver(Game& game) {
    const bool watching = game.watchedReplay != nullptr;
    const bool newBest = !watching && RecordBest(game);
    if (!watching) {
        ScoreGameOver(game);
    }
    if (!game.playAgain) {
        return engine::Tick::GameOver;  // the game-over line is the last
    }
    if (!watching) {
        KeepBestReplay(game);
        SaveRecording(game);  // each game to --record's file as it ends, before the next begins
    }
    game.watchedReplay.reset();
    ShowEndScreen(game, newBest);
    const BestGame best = BestGameOf(game);
    game.endScreen.bestKept = best == BestGame::Watchable;
    game.endScreen.bestNote = BestGameNote(best);
    return engine::Tick::StoodStill;
}

// The player stops watching a recording before its end: with --play-again back to the end screen
// as it was, without, the run ends as if the window were closed.
engine::Tick stopWatching(Game& game) {
    engine::Log("Replay stopped by the player after %lld orcs killed.",
                static_cast<long long>(game.orcsKilled));
    game.watchedReplay.reset();
    if (!game.playAgain) {
        return engine::Tick::Quit;
    }
    PlayOn(game);
    game.endScreen.shown = true;
    game.endScreen.holdOffTicks = endHoldOffTicks;
    return engine::Tick::StoodStill;
}

}  // namespace

// Every field starts zero, false or empty; StartUp gives them their start values.
Game::Game() = default;
Game::~Game() = default;

quell::Result<engine::Tick> Game::Update() {
    return UpdateWith(ReadControls(engine::TakeTickInput()));
}

quell::Result<engine::Tick> Game::UpdateWith(const Controls& controls) {
    UpdateScoreboard(*this);  // the answers that came, whatever is on screen
    ToggleOverlay(*this, controls);  // F3 shows or hides the look inside, paused or not
    if (watchedReplay && controls.endWatching) {
        return stopWatching(*this);  // Esc or Back, paused or not, before they pause or mute
    }
    UpdateSoundSwitch(*this, controls.sound);  // M or Back, paused, playing or at the end
    if (firstScreen.shown) {
        return firstScreenTick(*this, controls);  // Space, Enter, Start or a click plays
    }
    if (endScreen.shown) {
        return endScreenTick(*this, controls);  // Space, Enter, Start or a click plays again
    }
    if (UpdatePause(*this, controls)) {  // P, Esc or Start; a click plays on
        if (assetWatch) {
            WatchAssets(*this);  // a saved file still shows in the paused scene
        }
        return engine::Tick::StoodStill;
    }
    // A recording watched faster runs several of its ticks in this one, each on the same controls.
    const int ticks = watchedReplay ? watchSpeed : 1;
    for (int tick = 1; tick < ticks; ++tick) {
        const engine::Tick ran = runNextTick(controls);
        if (ran != engine::Tick::GoesOn) {
            return ran;
        }
    }
    return runNextTick(controls);
}

engine::Tick Game::runNextTick(const Controls& controls) {
    // The player's controls, with the soldier's held actions from the recording watched if any.
    const auto used = NextTickControls(*this, WithoutHeldThroughStart(heldThroughStart, controls));
    if (!used) {
        EndWatchedReplay(*this);
        return gameOver(*this);
    }
    const TickMarks before = MarksOf(*this);
    const engine::Tick tick = runTick(*used);
    RecordTick(*this, *used, before, tick);
    if (tick == engine::Tick::GameOver) {
        return gameOver(*this);
    }
    return tick;
}

engine::Tick Game::runTick(const Controls& controls) {
    handlePlayerInput(controls);  // the sword and walking, as controls.cpp binds them
    updatePlayerAnimation();      // the next frame every 0.1 s; ends attacks and the hurt animation
    if (updatePlayerDeath() == engine::Tick::GameOver) {  // the dying soldier's flashing
        return engine::Tick::GameOver;
    }
    updateOrcLogic();  // spawns, the orcs' own updates, sword hits and touches
    if (assetWatch) {
        WatchAssets(*this);  // reloads art files changed on disk, with --watch only
    }
    return engine::Tick::GoesOn;
}

void Game::WindowChanged(engine::WindowChange change) {
    if (change == engine::WindowChange::EnteredFullscreen ||
        change == engine::WindowChange::LeftFullscreen) {
        settings.settings.fullscreen = change == engine::WindowChange::EnteredFullscreen;
        SaveSettings(settings);  // a game left in fullscreen starts in fullscreen
        return;
    }
    PauseOnWindowChange(*this, change);
}

std::pair<int, int> Game::Layout(int /*outsideWidth*/, int /*outsideHeight*/) {
    // The scene is always laid out on the same logical screen; the window only scales it.
    return {screenWidth, screenHeight};
}

}  // namespace game
