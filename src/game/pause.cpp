#include "game/pause.h"

#include "engine/pointer.h"
#include "game/controls.h"
#include "game/game.h"

namespace game {

PauseControls HeldPauseControls() {
    return {.pauseKey = IsActionHeld(Action::Pause), .pointer = engine::IsPointerPressed()};
}

bool UpdatePause(Game& game, const PauseControls& held) {
    if (game.windowPause.focusLost || game.windowPause.hidden) {
        PauseGame(game);
    }
    game.windowPause = {};
    // Both edges are followed in every tick, so that a control held across a change presses
    // nothing when the other one comes.
    const bool keyPressed = game.pauseKey.Pressed(held.pauseKey);
    const bool pointerPressed = game.pointerPress.Pressed(held.pointer);
    if (keyPressed) {
        game.paused ? PlayOn(game) : PauseGame(game);
    } else if (pointerPressed && game.paused) {
        PlayOn(game);
    }
    return game.paused;
}

void PauseOnWindowChange(Game& game, engine::WindowChange change) {
    switch (change) {
        case engine::WindowChange::FocusLost:
        case engine::WindowChange::FocusGained:
            game.windowPause.focusLost = change == engine::WindowChange::FocusLost;
            break;
        case engine::WindowChange::Minimised:
        case engine::WindowChange::Restored:
            game.windowPause.hidden = change == engine::WindowChange::Minimised;
            break;
        case engine::WindowChange::EnteredFullscreen:
        case engine::WindowChange::LeftFullscreen:
            break;
    }
}

void PauseGame(Game& game) {
    if (game.paused) {
        return;
    }
    game.paused = true;
    if (game.audioContext) {
        game.audioContext->Pause();
    }
}

void PlayOn(Game& game) {
    if (!game.paused) {
        return;
    }
    game.paused = false;
    if (game.audioContext) {
        game.audioContext->Resume();
    }
}

}  // namespace game
