#include "game/game.h"

#include "game/asset_watch.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/sound_switch.h"
#include "game/startup.h"

namespace game {

namespace {

engine::Tick endScreenTick(Game& game, const Controls& controls) {
    switch (UpdateEndScreen(game, controls)) {
        case EndChoice::PlaysAgain:
            StartNewGame(game);
            return engine::Tick::StoodStill;
        case EndChoice::Quits:
            return engine::Tick::Quit;
        case EndChoice::Waits:
            break;
    }
    return engine::Tick::StoodStill;
}

}  // namespace

// Every field starts zero, false or empty; StartUp gives them their start values.
Game::Game() = default;
Game::~Game() = default;

quell::Result<engine::Tick> Game::Update() {
    return UpdateWith(ReadControls(engine::TakeTickInput(), heldAtLastTick));
}

quell::Result<engine::Tick> Game::UpdateWith(const Controls& controls) {
    ToggleOverlay(*this, controls);             // F3 shows or hides the look inside, paused or not
    UpdateSoundSwitch(*this, controls.sound);  // M or Back, paused, playing or at the end
    if (endScreen.shown) {
        return endScreenTick(*this, controls);  // Space, Enter, Start or a click plays again
    }
    if (UpdatePause(*this, controls)) {  // P, Esc or Start; a click plays on
        if (assetWatch) {
            WatchAssets(*this);  // a saved file still shows in the paused scene
        }
        return engine::Tick::StoodStill;
    }
    handlePlayerInput(controls);  // the sword and walking, as controls.cpp binds them
    updatePlayerAnimation();      // the next frame every 0.1 s; ends attacks and the hurt animation
    if (updatePlayerDeath() == engine::Tick::GameOver) {  // the dying soldier's flashing
        const bool newBest = RecordBest(*this);
        if (!playAgain) {
            return engine::Tick::GameOver;  // the game-over line is the last
        }
        ShowEndScreen(*this, newBest);
        return engine::Tick::StoodStill;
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

std::optional<uint64_t> Game::StillPicture() const {
    return paused ? std::optional(stillPictureChanges) : std::nullopt;
}

std::pair<int, int> Game::Layout(int /*outsideWidth*/, int /*outsideHeight*/) {
    // The scene is always laid out on the same logical screen; the window only scales it.
    return {screenWidth, screenHeight};
}

}  // namespace game
