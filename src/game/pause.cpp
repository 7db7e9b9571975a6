/*
 * Runs the pause at the start of a tick. Window changes gathered by PauseOnWindowChange since the
 * last tick are applied and then cleared, each press of the pause control flips the state, and a
 * click on its own plays on. UpdatePause changes game.paused only through PauseGame and PlayOn,
 * which hold or resume the audio only when the state really changes.
 */
#include "game/pause.h"

#include <string_view>

#include "game/constants.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/hints.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr std::string_view title = "Paused";
constexpr int titleBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 30;

}  // namespace

bool UpdatePause(Game& game, const Controls& controls) {
    if (game.windowPause.focusLost || game.windowPause.hidden) {
        PauseGame(game);
    }
    // Cleared each tick, so the flags hold only what changed since the last tick.
    game.windowPause = {};
    // Each press of the pause's controls pauses or plays on in turn; a click plays on, unless the
    // tick has a press of those.
    for (int press = 0; press < controls.pause; ++press) {
        // An even count leaves the state as it was: two presses in one tick pause and then play
        // on.
        game.paused ? PlayOn(game) : PauseGame(game);
    }
    if (controls.pause == 0 && controls.click > 0 && game.paused) {
        PlayOn(game);
    }
    return game.paused;
}

void PauseOnWindowChange(Game& game, engine::WindowChange change) {
    switch (change) {
        case engine::WindowChange::FocusLost:
        case engine::WindowChange::FocusGained:
            // The later event wins: FocusGained after FocusLost clears the flag before the next
            // tick reads it, so no pause follows.
            game.windowPause.focusLost = change == engine::WindowChange::FocusLost;
            break;
        case engine::WindowChange::Minimised:
        case engine::WindowChange::Restored:
            game.windowPause.hidden = change == engine::WindowChange::Minimised;
            break;
        // Fullscreen changes neither pause nor cancel a pending pause.
        case engine::WindowChange::EnteredFullscreen:
        case engine::WindowChange::LeftFullscreen:
            break;
    }
}

void PauseGame(Game& game) {
    // Returns early, so a second call does not pause the audio again.
    if (game.paused) {
        return;
    }
    game.paused = true;
    if (game.audioContext) {
        game.audioContext->Pause();
    }
}

void PlayOn(Game& game) {
    // Returns early, so the audio is resumed only when the game was paused.
    if (!game.paused) {
        return;
    }
    game.paused = false;
    if (game.audioContext) {
        game.audioContext->Resume();
    }
}

void DrawPauseVeil(engine::Image& screen, bool watching) {
    DrawVeil(screen);
    DrawLargeTitle(screen, title, titleBaselineY);
    DrawCentredLine(screen, PauseHint(watching), hintBaselineY);
}

}  // namespace game
