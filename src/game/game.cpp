#include "game/game.h"

#include "game/asset_watch.h"
#include "game/overlay.h"
#include "game/pause.h"

namespace game {

// Every field starts zero, false or empty; StartUp gives them their start values.
Game::Game() = default;
Game::~Game() = default;

quell::Result<engine::Tick> Game::Update() {
    return UpdateWith(ReadControls(engine::TakeTickInput(), heldAtLastTick));
}

quell::Result<engine::Tick> Game::UpdateWith(const Controls& controls) {
    ToggleOverlay(*this, controls);      // F3 shows or hides the look inside, paused or not
    if (UpdatePause(*this, controls)) {  // P, Esc or Start; a click plays on
        if (assetWatch) {
            WatchAssets(*this);  // a saved file still shows in the paused scene
        }
        return engine::Tick::StoodStill;
    }
    handlePlayerInput(controls);  // the sword and walking, as controls.cpp binds them
    updatePlayerAnimation();      // the next frame every 0.1 s; ends attacks and the hurt animation
    if (updatePlayerDeath() == engine::Tick::GameOver) {  // the dying soldier's flashing
        return engine::Tick::GameOver;                    // the game-over line is the last
    }
    updateOrcLogic();  // spawns, the orcs' own updates, sword hits and touches
    if (assetWatch) {
        WatchAssets(*this);  // reloads art files changed on disk, with --watch only
    }
    return engine::Tick::GoesOn;
}

void Game::WindowChanged(engine::WindowChange change) {
    PauseOnWindowChange(*this, change);
}

std::pair<int, int> Game::Layout(int /*outsideWidth*/, int /*outsideHeight*/) {
    // The scene is always laid out on the same logical screen; the window only scales it.
    return {screenWidth, screenHeight};
}

}  // namespace game
